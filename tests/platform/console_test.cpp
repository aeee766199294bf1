// The console model: cursor movement, the 80-column wrap, plain-line output.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/test_hooks.h"

namespace {

TEST(Console, EightyCharacterLineThenLineBreakLeavesAnEmptyRow) {
  ConsoleTakeText();
  ConsoleWriteLine("first");
  ConsoleWriteLine(std::string(80, 'x'));
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 4);
  // Moving up one row lands on the row the wrap left empty.
  ConsoleGotoXY(ConsoleWhereX(), ConsoleWhereY() - 1);
  ConsoleWriteLine("here");
  EXPECT_EQ(ConsoleTakeText(), "first\n" + std::string(80, 'x') + "\nhere\n");
}

TEST(Console, ColumnsPositionTextAndTrailingBlanksAreTrimmed) {
  ConsoleTakeText();
  ConsoleWrite("KEYS:");
  ConsoleGotoXY(8, ConsoleWhereY());
  ConsoleWriteLine("/w   ");
  ConsoleWriteLine("");
  EXPECT_EQ(ConsoleTakeText(), "KEYS:  /w\n\n");
}

TEST(Console, PartialLastRowIsPrintedAndFlushGoesToTheSink) {
  ConsoleTakeText();
  std::string sink;
  ConsoleSetCapture(&sink);
  ConsoleWrite("no line end");
  ConsoleFlush();
  ConsoleFlush();  // nothing more to print
  ConsoleSetCapture(nullptr);
  EXPECT_EQ(sink, "no line end\n");
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 1);
}

TEST(Console, RowsBelowTheCursorAreKeptWhenItMovesBackUp) {
  ConsoleTakeText();
  ConsoleWriteLine("one");
  ConsoleWriteLine("two");
  ConsoleWriteLine("three");
  ConsoleGotoXY(5, 1);
  ConsoleWrite("1");
  EXPECT_EQ(ConsoleTakeText(), "one 1\ntwo\nthree\n");
}

}  // namespace
