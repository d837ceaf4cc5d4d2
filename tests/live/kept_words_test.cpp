#include "live/kept_words.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "util/utf.hpp"

namespace imlovar::live {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KeptWordsTest : public ::testing::Test {
 protected:
  KeptWordsTest() {
    std::string pattern = (fs::path(::testing::TempDir()) / "imlovar-kept-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~KeptWordsTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path file() const { return root_ / "config" / "kept-words.json"; }

  void write_file(std::string_view bytes) {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string read_file() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  KeptWords kept_;
};

TEST_F(KeptWordsTest, RoundTripThroughTheFileAsAJsonArray) {
  kept_.load(file());  // no file yet: an empty list, and no file made by reading
  EXPECT_THAT(kept_.words(), IsEmpty());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(kept_.add("check"));
  EXPECT_TRUE(kept_.add("Shanghai"));
  EXPECT_TRUE(kept_.add("\"quoted\" \\ word"));
  ASSERT_TRUE(kept_.save());
  EXPECT_EQ(read_file(), R"(["check","Shanghai","\"quoted\" \\ word"])");
  // Nothing but the list is left in the folder: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
            1);

  KeptWords again;
  again.load(file());
  EXPECT_THAT(again.words(), ElementsAre("check", "Shanghai", "\"quoted\" \\ word"));
}

TEST_F(KeptWordsTest, ComparesWholeWordsWithoutRegardToCase) {
  kept_.load(std::nullopt);
  ASSERT_TRUE(kept_.add("Choy"));
  ASSERT_TRUE(kept_.add("ШАҲАР"));
  ASSERT_TRUE(kept_.add("Özbek"));
  for (const char* word : {"choy", "CHOY", "cHoY", "шаҳар", "Шаҳар", "özbek", "ÖZBEK"}) {
    EXPECT_TRUE(kept_.contains(word)) << word;
  }
  for (const char* word : {"cho", "choyxona", "xchoy", "choy ", "ozbek", "шахар"}) {
    EXPECT_FALSE(kept_.contains(word)) << word;
  }
  EXPECT_FALSE(kept_.add("CHOY"));  // kept already
  EXPECT_TRUE(kept_.remove("choy"));
  EXPECT_FALSE(kept_.contains("Choy"));
  EXPECT_FALSE(kept_.remove("choy"));
  EXPECT_THAT(kept_.words(), ElementsAre("ШАҲАР", "Özbek"));
}

TEST_F(KeptWordsTest, RefusesWhatIsNoWord) {
  kept_.load(std::nullopt);
  EXPECT_FALSE(kept_.add(""));
  EXPECT_FALSE(kept_.add("\xFF\xFE"));
  EXPECT_FALSE(kept_.add(std::string(101, 'a')));
  EXPECT_TRUE(kept_.add(std::string(100, 'a')));
}

struct FileCase {
  const char* name;
  std::string bytes;
};

class CorruptKeptWordsTest : public KeptWordsTest,
                             public ::testing::WithParamInterface<FileCase> {};

// A file this program did not write reads as empty and stays as it is until the list changes.
TEST_P(CorruptKeptWordsTest, ReadsAsEmptyAndIsNotOverwrittenUntilTheListChanges) {
  write_file(GetParam().bytes);
  kept_.load(file());
  EXPECT_THAT(kept_.words(), IsEmpty());
  EXPECT_FALSE(kept_.contains("check"));
  EXPECT_EQ(read_file(), GetParam().bytes);
  ASSERT_TRUE(kept_.add("check"));
  ASSERT_TRUE(kept_.save());
  EXPECT_EQ(read_file(), R"(["check"])");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptKeptWordsTest,
    ::testing::Values(FileCase{"NotJson", "check"}, FileCase{"Object", R"({"words":["check"]})"},
                      FileCase{"NotAString", R"(["check", 1])"},
                      FileCase{"EmptyWord", R"(["check", ""])"},
                      FileCase{"NotUtf8", "[\"check\", \"\xFF\"]"},
                      FileCase{"LongWord", "[\"" + std::string(101, 'a') + "\"]"},
                      FileCase{"TooManyWords",
                               [] {
                                 std::string list = "[";
                                 for (std::size_t i = 0; i <= MAX_KEPT_WORDS; ++i) {
                                   list += (i ? ",\"w" : "\"w") + std::to_string(i) + "\"";
                                 }
                                 return list + "]";
                               }()},
                      FileCase{"TooLarge", R"(["check"])" + std::string(70 * 1024, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptWordsTest, AFullListDropsItsOldestWord) {
  kept_.load(std::nullopt);
  for (std::size_t i = 0; i < MAX_KEPT_WORDS; ++i) ASSERT_TRUE(kept_.add("w" + std::to_string(i)));
  ASSERT_TRUE(kept_.add("newest"));
  EXPECT_EQ(kept_.words().size(), MAX_KEPT_WORDS);
  EXPECT_FALSE(kept_.contains("w0"));
  EXPECT_TRUE(kept_.contains("w1"));
  EXPECT_TRUE(kept_.contains("newest"));
}

TEST_F(KeptWordsTest, AFolderThatCannotBeWrittenFailsTheSaveAndKeepsTheOldList) {
  write_file(R"(["old"])");
  kept_.load(file());
  ASSERT_TRUE(kept_.add("new"));
  fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() != 0) {  // root writes anyway
    EXPECT_FALSE(kept_.save());
    EXPECT_EQ(read_file(), R"(["old"])");
  }
  fs::permissions(file().parent_path(), fs::perms::owner_all);
  EXPECT_TRUE(kept_.save());
  EXPECT_EQ(read_file(), R"(["old","new"])");
}

TEST(FoldCase, LowersLatinGreekAndCyrillicLetters) {
  EXPECT_EQ(util::utf::fold_case("ÇŞĞÖÑ Ā Ŷ Ž İ Ÿ"), "çşğöñ ā ŷ ž i ÿ");
  EXPECT_EQ(util::utf::fold_case("ЎҚҒҲ ЁЖ Ӏ Ӂ Ԯ ΑΩ Ά Ώ"),
            "ўқғҳ ёж ӏ ӂ ԯ αω ά ώ");
  EXPECT_EQ(util::utf::fold_case("ʻʼ'-1 ÷×ß"), "ʻʼ'-1 ÷×ß");
}

}  // namespace
}  // namespace imlovar::live
