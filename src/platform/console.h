// The text console: a model of an 80-column text screen with a cursor, written
// to standard output as plain lines before graphics starts and at exit.
#pragma once

#include <string>
#include <string_view>

constexpr int kConsoleColumns = 80;

// Writes text at the cursor. Writing the 80th character of a row moves the
// cursor to column 1 of the next row.
void ConsoleWrite(std::string_view text);
// ConsoleWrite, then the cursor to column 1 of the next row.
void ConsoleWriteLine(std::string_view text);
// Cursor column and row, counted from 1.
int ConsoleWhereX();
int ConsoleWhereY();
void ConsoleGotoXY(int column, int row);

// Sends the rows written so far to standard output (trailing blanks trimmed)
// and starts an empty screen with the cursor at (1, 1).
void ConsoleFlush();
// The same to the error output, for a run that ends in a failure message.
void ConsoleFlushToErrors();
// One line straight to the error output, outside the 80-column model (a
// host-style message, which must not wrap).
void ConsoleErrorLine(std::string_view text);
