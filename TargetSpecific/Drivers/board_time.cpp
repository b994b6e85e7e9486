// Board time and the timeline of board events.
//
// Board time is core cycles since reset. Events (timer interrupts, LCD frame
// phases, scheduled actions) are kept in time order; equal times keep the
// order of scheduling. In virtual time the thread that waits fires them one
// by one (Step); in real time a hardware thread fires each when the host's
// monotonic clock reaches it.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "standin_internal.h"

namespace standin::detail {
namespace {

using Clock = std::chrono::steady_clock;

struct Timeline {
  std::mutex Mutex;               // events, clock
  std::condition_variable Changed; // a new earliest event, or stop
  std::mutex Driver;              // one thread fires virtual events at a time
  std::map<std::pair<uint64_t, uint64_t>, std::function<void()>> Events;
  std::unordered_map<uint64_t, uint64_t> TimeOf;
  uint64_t NextId = 1;
  TimeMode Mode = TimeMode::Virtual;
  uint64_t VirtualNow = 0;
  Clock::time_point Epoch = Clock::now();
  std::thread* Hardware = nullptr;  // never destroyed: the process may end with it running
  bool Stop = false;
};

Timeline& T() {
  static Timeline* timeline = new Timeline;
  return *timeline;
}

thread_local bool tFiring = false;

uint64_t RealNow(const Timeline& aT) {
  auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - aT.Epoch).count();
  return (uint64_t)elapsed * 9u / 50u;  // 180 cycles per 1000 ns
}

Clock::time_point RealTimeOf(const Timeline& aT, uint64_t aCycles) {
  // Rounded up, so that the event is never early.
  return aT.Epoch + std::chrono::nanoseconds((aCycles * 50u + 8u) / 9u);
}

void Fire(std::function<void()>& aAction) {
  tFiring = true;
  aAction();
  tFiring = false;
}

void HardwareLoop() {
  Timeline& t = T();
  std::unique_lock<std::mutex> lock(t.Mutex);
  while (!t.Stop) {
    if (t.Events.empty()) {
      t.Changed.wait(lock);
      continue;
    }
    auto first = t.Events.begin();
    uint64_t due = first->first.first;
    if (due > RealNow(t)) {
      t.Changed.wait_until(lock, RealTimeOf(t, due));
      continue;
    }
    std::function<void()> action = std::move(first->second);
    t.TimeOf.erase(first->first.second);
    t.Events.erase(first);
    lock.unlock();
    Fire(action);
    lock.lock();
  }
}

}  // namespace

void StopTimeline() {
  Timeline& t = T();
  std::thread* hardware;
  {
    std::lock_guard<std::mutex> lock(t.Mutex);
    hardware = t.Hardware;
    t.Hardware = nullptr;
    t.Stop = true;
  }
  t.Changed.notify_all();
  if (hardware) {
    hardware->join();
    delete hardware;
  }
}

void ResetTimeline(TimeMode aMode) {
  StopTimeline();
  Timeline& t = T();
  std::lock_guard<std::mutex> lock(t.Mutex);
  t.Events.clear();
  t.TimeOf.clear();
  t.Mode = aMode;
  t.VirtualNow = 0;
  t.Epoch = Clock::now();
  t.Stop = false;
  if (aMode == TimeMode::Real) t.Hardware = new std::thread(HardwareLoop);
}

bool IsVirtual() { return T().Mode == TimeMode::Virtual; }

uint64_t Now() {
  Timeline& t = T();
  std::lock_guard<std::mutex> lock(t.Mutex);
  return t.Mode == TimeMode::Virtual ? t.VirtualNow : RealNow(t);
}

uint64_t Schedule(uint64_t aTime, std::function<void()> aAction) {
  Timeline& t = T();
  uint64_t id;
  bool earliest;
  {
    std::lock_guard<std::mutex> lock(t.Mutex);
    id = t.NextId++;
    auto key = std::make_pair(aTime, id);
    t.Events.emplace(key, std::move(aAction));
    t.TimeOf.emplace(id, aTime);
    earliest = t.Events.begin()->first == key;
  }
  if (earliest) t.Changed.notify_all();
  return id;
}

void Cancel(uint64_t aId) {
  Timeline& t = T();
  std::lock_guard<std::mutex> lock(t.Mutex);
  auto found = t.TimeOf.find(aId);
  if (found == t.TimeOf.end()) return;
  t.Events.erase(std::make_pair(found->second, aId));
  t.TimeOf.erase(found);
}

bool Step(uint64_t aLimit) {
  Timeline& t = T();
  if (tFiring) {
    // An event's action waited: its own events cannot run inside it.
    Report("virtual time cannot advance inside a board event");
    return false;
  }
  std::lock_guard<std::mutex> driver(t.Driver);
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> lock(t.Mutex);
    auto first = t.Events.begin();
    if (first == t.Events.end() || first->first.first > aLimit) {
      if (aLimit != UINT64_MAX && aLimit > t.VirtualNow) t.VirtualNow = aLimit;
      return false;
    }
    if (first->first.first > t.VirtualNow) t.VirtualNow = first->first.first;
    action = std::move(first->second);
    t.TimeOf.erase(first->first.second);
    t.Events.erase(first);
  }
  Fire(action);
  return true;
}

void TimelineLeft(std::vector<std::string>* aLeft) {
  Timeline& t = T();
  std::lock_guard<std::mutex> lock(t.Mutex);
  if (t.Hardware) aLeft->push_back("the board running in real time");
}

}  // namespace standin::detail

namespace standin {

TimeMode Mode() { return detail::T().Mode; }

uint64_t Cycles() { return detail::Now(); }

uint64_t Milliseconds() { return detail::Now() / kCyclesPerMillisecond; }

void AdvanceTo(uint64_t aCycles) {
  if (!detail::IsVirtual()) {
    detail::Report("Advance is for virtual time only");
    return;
  }
  while (detail::Step(aCycles)) {
  }
}

void Advance(uint32_t aMilliseconds) { AdvanceTo(detail::Now() + aMilliseconds * kCyclesPerMillisecond); }

void At(uint64_t aMilliseconds, std::function<void()> aAction) {
  detail::Schedule(aMilliseconds * kCyclesPerMillisecond, std::move(aAction));
}

}  // namespace standin
