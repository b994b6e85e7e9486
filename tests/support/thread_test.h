// Helpers of the tests that run threads. They are bounded by their work,
// never by time, so that no load can fail them: a hang guard only turns a
// hang (a lost call, a wake-up that never comes) into a failure with a line
// saying how far the test got, and a backoff lets a thread that waits for
// another give a loaded machine the chance to run that one.
#ifndef THREAD_TEST_H
#define THREAD_TEST_H

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vntest {

// Ends the process with a message when the test has not finished long after
// any load could explain.
class HangGuard {
 public:
  static constexpr std::chrono::minutes kLimit{10};

  // aWhat names the test; aProgress (called on the guard's thread, so it
  // may read only atomics) says how far it got.
  HangGuard(std::string aWhat, std::function<std::string()> aProgress)
      : What(std::move(aWhat)), Progress(std::move(aProgress)), Thread([this] { Watch(); }) {}

  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Finished = true;
    }
    Changed.notify_all();
    Thread.join();
  }

  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(Mutex);
    if (Changed.wait_for(lock, kLimit, [this] { return Finished; })) return;
    std::printf("%s: no end after %d minutes (hung): %s\n", What.c_str(), static_cast<int>(kLimit.count()),
                Progress ? Progress().c_str() : "");
    std::fflush(stdout);
    std::_Exit(1);
  }

  std::string What;
  std::function<std::string()> Progress;
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
  std::thread Thread;  // last: starts once the members above exist
};

// Waiting for the other side (a full ring for a producer, an empty one for
// the consumer): a few plain retries catch a quick turn while the threads
// all run; then short sleeps hand the core over. Yielding would not: beside
// busy threads each yield waits out one of their time slices, while a
// sleeping thread is woken as soon as its time is up. Sleeping orders
// nothing for the race detector, so it hides no race.
class Backoff {
 public:
  void Wait() {
    if (++Tries > 32) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  void Reset() { Tries = 0; }

 private:
  uint32_t Tries = 0;
};

}  // namespace vntest

#endif
