// 8.3 names of host entries: exact fits, generated names, their stability for
// the life of the program, and the three-step lookup of a bare name.
#include <map>
#include <set>

#include "platform/dos/dos_short_names.h"

#include "support/temp_drive.h"

namespace {

class DosNamesTest : public TempDriveTest {
 protected:
  // Every entry of the current directory as 8.3 name -> host name.
  std::map<std::string, std::string> Listing() {
    std::map<std::string, std::string> names;
    DosSearch search;
    for (uint16_t status = DosFindFirst("*.*", kAttrAnyFile, search); status == kDosOk;
         status = DosFindNext(search)) {
      EXPECT_LE(search.name.size(), 12u);
      names[search.name] = HostNameOf(search.name);
    }
    return names;
  }
};

TEST_F(DosNamesTest, HostNamesGetTheirShortNames) {
  struct Case {
    const char* host;
    const char* shortName;
  };
  // clang-format off
  const Case cases[] = {
    {"game.scr",            "GAME.SCR"},      // exact fit, upper-cased
    {"PIC1.SCR",            "PIC1.SCR"},
    {"{ok}~1.scr",          "{OK}~1.SCR"},    // special characters are valid
    {"README",              "README"},
    {"My Picture.scr",      "MY_PIC~1.SCR"},  // numbered in byte order of host names:
    {"my picture two.scr",  "MY_PIC~2.SCR"},  //   'M' < 'm'
    {"CASE.TXT",            "CASE~1.TXT"},    // case twins: neither is an exact fit
    {"Case.txt",            "CASE~2.TXT"},
    {"LONGNA~1.SCR",        "LONGNA~1.SCR"},  // an exact fit keeps its name ...
    {"longname here.scr",   "LONGNA~2.SCR"},  // ... and the generated one steps past it
    {"NEIGHB~1.SCR",        "NEIGHB~1.SCR"},  // two neighbouring exact fits taken:
    {"NEIGHB~2.SCR",        "NEIGHB~2.SCR"},
    {"neighbour a.scr",     "NEIGHB~3.SCR"},  //   the generated name steps past both
    {"archive.tar.gz",      "ARCHIV~1.GZ"},   // last extension only
    {"picture.jpeg",        "PICTUR~1.JPE"},  // long extension cut to three
    {"x.y.z",               "X_Y~1.Z"},       // several dots
    {"a+b=c.scr",           "A_B_C~1.SCR"},   // invalid characters become '_'
    {"caf\xc3\xa9.scr",     "CAF__~1.SCR"},   // non-ASCII bytes likewise
    {"ab+ long.scr",        "AB__LO~1.SCR"},  // byte order is unsigned: '+' < 0xC3
    {"ab\xc3\xa9long.scr",   "AB__LO~2.SCR"},
    {"++ab long.scr",       "__AB_L~1.SCR"},  //   also in a name's first byte
    {"\xc3\xa9""ab long.scr",  "__AB_L~2.SCR"},
    {"sixteen bytes same a.scr", "SIXTEE~2.SCR"},  //   and within and past its
    {"sixteen bytes same B.scr", "SIXTEE~1.SCR"},  //   first 24: 'B' < 'a'
    {"twenty-four bytes the same a.scr", "TWENTY~2.SCR"},
    {"twenty-four bytes the same B.scr", "TWENTY~1.SCR"},
    {"back\\slash.scr",     "BACK_S~1.SCR"},  // a backslash is no separator on the host
    {"ab.c d",              "AB~1.C_D"},
    {"trailing.",           "TRAILI~1"},
    {"toolongname",         "TOOLON~1"},
    {".hidden",             "HIDDEN~1"},
  };
  // clang-format on
  for (const Case& c : cases) Write(c_ / c.host, "x");
  std::map<std::string, std::string> listing = Listing();
  EXPECT_EQ(listing.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(listing[c.shortName], c.host);
  }
}

TEST_F(DosNamesTest, GeneratedNumbersWidenAndShortenTheBase) {
  for (int i = 1; i <= 12; ++i) Write(c_ / ("long file " + std::to_string(100 + i)), "x");
  std::map<std::string, std::string> listing = Listing();
  EXPECT_EQ(listing["LONG_F~1"], "long file 101");
  EXPECT_EQ(listing["LONG_F~9"], "long file 109");
  EXPECT_EQ(listing["LONG_~10"], "long file 110");
  EXPECT_EQ(listing["LONG_~12"], "long file 112");
}

// However many names one stem needs, each is a valid 8.3 name and differs
// from its neighbours, also where the number outgrows the base.
TEST(GeneratedNames, StayValidAndDistinctForAnyNumber) {
  struct Case {
    unsigned number;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
    {1,          "PICTUR~1.SCR"},
    {99999,      "PI~99999.SCR"},
    {999999,     "P~999999.SCR"},
    {1000000,    "~1000000.SCR"},
    {9999999,    "~9999999.SCR"},
    {10000000,   "~0000000.SCR"},
    {10000035,   "~000000Z.SCR"},
    {4294967295, "~1YV5PXB.SCR"},
  };
  // clang-format on
  const dos::GeneratedStem stem{"PICTUR", "SCR"};
  for (const Case& c : cases) EXPECT_EQ(dos::ComposeGenerated(stem, c.number), c.name);
  std::set<std::string> seen;
  for (unsigned start : {1u, 99990u, 999990u, 9999990u, 4294967295u - 20})
    for (unsigned n = start; n < start + 20 && n >= start; ++n) {
      const std::string name = dos::ComposeGenerated(stem, n);
      EXPECT_TRUE(dos::IsValidShortName(name)) << n << " " << name;
      EXPECT_TRUE(seen.insert(name).second) << n << " " << name;
    }
}

TEST_F(DosNamesTest, NamesStayStableAsFilesComeAndGo) {
  Write(c_ / "longname one.scr", "one");
  Write(c_ / "game.scr", "lower");
  EXPECT_EQ(Listing()["LONGNA~1.SCR"], "longname one.scr");

  // The named file goes and another long name comes: the old 8.3 name is not
  // reused, so an out-of-date listing cannot reach the new file.
  std::filesystem::remove(c_ / "longname one.scr");
  Write(c_ / "longname two.scr", "two");
  Write(c_ / "GAME.SCR", "upper");    // a case twin of game.scr
  Write(c_ / "longna~1.scr", "fit");  // an exact fit of a name already given
  std::map<std::string, std::string> listing = Listing();
  EXPECT_EQ(listing.count("LONGNA~1.SCR"), 0u);
  EXPECT_EQ(listing["LONGNA~2.SCR"], "longname two.scr");
  EXPECT_EQ(listing["LONGNA~3.SCR"], "longna~1.scr");
  EXPECT_EQ(listing["GAME.SCR"], "game.scr");  // keeps its name
  EXPECT_EQ(listing["GAME~1.SCR"], "GAME.SCR");
  DosFile file;
  EXPECT_EQ(DosOpenRead(file, "LONGNA~1.SCR"), kDosFileNotFound);

  // The 8.3 name decides before the host name: GAME.SCR is game.scr.
  EXPECT_EQ(HostNameOf("GAME.SCR"), "game.scr");

  // The first file comes back under its first name.
  Write(c_ / "longname one.scr", "again");
  EXPECT_EQ(Listing()["LONGNA~1.SCR"], "longname one.scr");
}

TEST_F(DosNamesTest, LookupInThreeSteps) {
  Write(c_ / "game.scr", "g");
  Write(c_ / "My Pic.scr", "m");
  Write(c_ / "Mixed.Scr", "x");
  struct Case {
    const char* dosName;
    const char* host;  // "" when nothing is reached
  };
  // clang-format off
  const Case cases[] = {
    {"GAME.SCR",      "game.scr"},     // 8.3 name exactly
    {"MY_PIC~1.SCR",  "My Pic.scr"},
    {"My Pic.scr",    "My Pic.scr"},   // host name exactly
    {"game.scr",      "game.scr"},
    {"my_pic~1.scr",  "My Pic.scr"},   // 8.3 name ignoring case
    {"mIxEd.sCr",     "Mixed.Scr"},
    {"my pic.scr",    ""},             // a host name is matched exactly only
    {"MY_PIC~2.SCR",  ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosName);
    EXPECT_EQ(HostNameOf(c.dosName), c.host);
  }
}

// A name that cannot be a generated one is settled without reading the
// folder (by the host names it could stand for); what such lookups give, and
// every name afterwards, is what a listing first would have given.
TEST_F(DosNamesTest, LookupsBeforeAnyListingAgreeWithAListing) {
  const char* const hosts[] = {"pic.scr", "Twin.scr", "TWIN.SCR", "a rather long.scr",
                               "A_RATH~1.BMP", "UPPER.SCR"};
  for (const char* host : hosts) {
    Write(c_ / host, "x");
    Write(d_ / host, "x");
  }
  struct Case {
    const char* dosName;
    const char* host;  // "" when nothing is reached
  };
  // clang-format off
  const Case cases[] = {
    {"PIC.SCR",      "pic.scr"},            // the one case variant there: its exact fit
    {"Pic.Scr",      "pic.scr"},
    {"twin.scr",     ""},                   // twins: neither has an exact fit
    {"TWIN.SCR",     "TWIN.SCR"},           // ... but each is its own host name
    {"upper.scr",    "UPPER.SCR"},
    {"A_RATH~1.SCR", "a rather long.scr"},  // may be generated: the folder is read
    {"new.scr",      ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dosName);
    EXPECT_EQ(HostNameOf(c.dosName), c.host);
  }
  const std::map<std::string, std::string> onC = Listing();
  ASSERT_EQ(DosChDir("D:\\"), kDosOk);
  EXPECT_EQ(Listing(), onC);
  EXPECT_EQ(onC.at("TWIN~1.SCR"), "TWIN.SCR");
  EXPECT_EQ(onC.at("A_RATH~1.BMP"), "A_RATH~1.BMP");
}

// Two stems whose bases meet once the numbers grow (LONGER~999, LONGEX~999,
// then both LON~1000): every name is valid, given once, and reaches its file.
TEST_F(DosNamesTest, StemsThatMeetWhenTheBaseShortensStayApart) {
  constexpr int kEach = 1100;
  for (int i = 0; i < kEach; ++i) {
    Write(c_ / ("longer one " + std::to_string(i)), "");
    Write(c_ / ("longex one " + std::to_string(i)), "");
  }
  const std::map<std::string, std::string> listing = Listing();
  EXPECT_EQ(listing.size(), 2u * kEach);
  std::set<std::string> hosts;
  for (const auto& [shortName, host] : listing) {
    EXPECT_TRUE(dos::IsValidShortName(shortName)) << shortName;
    EXPECT_TRUE(hosts.insert(host).second) << host;
  }
  EXPECT_EQ(listing.count("LON~1000"), 1u);
}

TEST_F(DosNamesTest, ChangesMadeBehindTheProgramAreSeen) {
  Write(c_ / "first.scr", "1");
  EXPECT_EQ(HostNameOf("FIRST.SCR"), "first.scr");
  // Added without a listing in between, even within one time stamp tick.
  Write(c_ / "second.scr", "2");
  Write(c_ / "Third Long.scr", "3");
  EXPECT_EQ(HostNameOf("SECOND.SCR"), "second.scr");
  EXPECT_EQ(HostNameOf("Third Long.scr"), "Third Long.scr");
  std::filesystem::remove(c_ / "first.scr");
  EXPECT_EQ(HostNameOf("FIRST.SCR"), "");
}

TEST_F(DosNamesTest, NewFilesAreCreatedUnderTheGivenName) {
  Write(c_ / "My Pic.scr", "m");
  DosFile file;
  ASSERT_EQ(DosCreate(file, "MY_PIC~1.BMP"), kDosOk);
  DosClose(file);
  EXPECT_TRUE(std::filesystem::exists(c_ / "MY_PIC~1.BMP"));
  EXPECT_EQ(Listing()["MY_PIC~1.BMP"], "MY_PIC~1.BMP");
  // Writing an existing file's 8.3 name reaches that file, not a new one.
  ASSERT_EQ(DosCreate(file, "MY_PIC~1.SCR"), kDosOk);
  DosClose(file);
  EXPECT_FALSE(std::filesystem::exists(c_ / "MY_PIC~1.SCR"));
  EXPECT_EQ(std::filesystem::file_size(c_ / "My Pic.scr"), 0u);
}

}  // namespace
