// Board layer: the console.
#include "board_fixture.h"

using boardtest::BoardTest;

namespace {

class BspConsole : public BoardTest {};

TEST_F(BspConsole, CharactersGoToTheDebugConsole) {
  VnBspConsoleInit();
  for (uint8_t c : {uint8_t('a'), uint8_t('\n'), uint8_t(0xE9), uint8_t(0)}) VnBspConsolePutCharacter(c);
  VnBspConsoleDone();
  EXPECT_EQ(standin::TakeConsole(), std::string("a\n\xE9", 3) + std::string(1, '\0'));
  EXPECT_TRUE(standin::TakeCallLog().empty());  // init and done do nothing
}

// The runtime's console output keeps the carriage return before each line
// feed in the byte stream.
TEST_F(BspConsole, RuntimeOutputKeepsCarriageReturns) {
  VnPrint("a\nb %d\n", 7);
  EXPECT_EQ(standin::TakeConsole(), "a\r\nb 7\r\n");
}

}  // namespace
