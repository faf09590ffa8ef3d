// get_line: a line of up to 511 characters and its line end are one line.
#include "get_line.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"

namespace {

// Each read as what came into the buffer followed by "+" and the line end
// read apart from it.
std::vector<std::string> reads(const std::string &text) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  rewind(fp);
  std::vector<std::string> v;
  char buf[LINELEN];
  const char *ends;
  while (get_line(buf, fp, &ends) != nullptr)
    v.push_back(std::string(buf) + "+" + ends);
  fclose(fp);
  return v;
}

TEST(GetLine, A511CharacterLineTakesItsLineEnd) {
  const std::string x511(511, 'x'), x510(510, 'x');
  const struct {
    const char *name;
    std::string text;
    std::vector<std::string> reads;
  } cases[] = {
      {"short lines", "a\r\nb\nc", {"a\r\n+", "b\n+", "c+"}},
      {"511 and LF", x511 + "\nnext\n", {x511 + "+\n", "next\n+"}},
      {"511 and CR LF", x511 + "\r\nnext\n", {x511 + "+\r\n", "next\n+"}},
      {"510 and CR LF", x510 + "\r\nnext\n", {x510 + "\r+\n", "next\n+"}},
      {"511 at the end of the file", x511, {x511 + "+"}},
      {"511 and a CR alone", x511 + "\rnext\n", {x511 + "+", "\rnext\n+"}},
      {"511 and a CR at the end", x511 + "\r", {x511 + "+", "\r+"}},
      {"a longer line comes in pieces", x511 + "yz\nnext\n",
       {x511 + "+", "yz\n+", "next\n+"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(reads(c.text), c.reads) << c.name;
}

}  // namespace
