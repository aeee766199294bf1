// A model of the 80-column text screen. The program positions its text by
// column and row as on the original console; the model then goes to standard
// output as plain lines, so the layout survives a terminal or a pipe.
#include "platform/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/terminal.h"
#include "platform/test_hooks.h"

namespace {

std::string* captureSink = nullptr;
std::string* errorCaptureSink = nullptr;

void Send(const std::string& text, std::string* sink, std::FILE* stream) {
  if (text.empty()) return;
  if (sink) {
    *sink += text;
    return;
  }
  errno = 0;
  if ((std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
       std::fflush(stream) != 0) &&
      stream == stdout)
    NoteStandardOutputError(errno);
}

struct ConsoleModel {
  std::vector<std::string> rows;
  int column = 1;
  int row = 1;
  int rowsEnded = 0;  // rows a line end or wrap has moved past, even if the cursor went back up
};

ConsoleModel& Console() {
  static ConsoleModel model;
  return model;
}

void NextRow(ConsoleModel& c) {
  c.rowsEnded = std::max(c.rowsEnded, c.row);
  c.column = 1;
  ++c.row;
}

void PutChar(ConsoleModel& c, char ch) {
  if (ch == '\n') {
    NextRow(c);
    return;
  }
  if (ch == '\r') {
    c.column = 1;
    return;
  }
  if (c.rows.size() < static_cast<size_t>(c.row)) c.rows.resize(c.row);
  std::string& line = c.rows[c.row - 1];
  if (line.size() < static_cast<size_t>(c.column)) line.resize(c.column, ' ');
  line[c.column - 1] = ch;
  // The 80th character of a row moves the cursor to the next row.
  if (++c.column > kConsoleColumns) NextRow(c);
}

std::string Render(const ConsoleModel& c) {
  // Every row that holds text or that a line end has passed; the cursor's own
  // row when it stands past column 1.
  size_t count = std::max(c.rows.size(), static_cast<size_t>(c.rowsEnded));
  if (c.column > 1) count = std::max(count, static_cast<size_t>(c.row));
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    std::string line = i < c.rows.size() ? c.rows[i] : std::string();
    line.erase(std::find_if(line.rbegin(), line.rend(), [](char ch) { return ch != ' '; }).base(),
               line.end());
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace

void ConsoleWrite(std::string_view text) {
  ConsoleModel& c = Console();
  for (char ch : text) PutChar(c, ch);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  NextRow(Console());
}

int ConsoleWhereX() {
  return Console().column;
}
int ConsoleWhereY() {
  return Console().row;
}

void ConsoleGotoXY(int column, int row) {
  ConsoleModel& c = Console();
  c.column = std::clamp(column, 1, kConsoleColumns);
  c.row = std::max(row, 1);
}

std::string ConsoleTakeText() {
  ConsoleModel& c = Console();
  std::string text = Render(c);
  c = ConsoleModel{};
  return text;
}

void ConsoleFlush() { Send(ConsoleTakeText(), captureSink, stdout); }

void ConsoleErrorLine(std::string_view text) {
  Send(std::string(text) + "\n", errorCaptureSink, stderr);
}

void ConsoleFlushToErrors() { Send(ConsoleTakeText(), errorCaptureSink, stderr); }

void ConsoleSetCapture(std::string* sink) {
  captureSink = sink;
}

void ConsoleSetErrorCapture(std::string* sink) {
  errorCaptureSink = sink;
}
