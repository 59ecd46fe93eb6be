/*
 * Checks two groups of helpers: Bundle, which answers versions and the identifier from Settings
 * and resolves resource names to files under one root, and FileUtil, which measures, lists, reads,
 * writes, opens, tightens and moves files without following links where the tests say so.
 * Bundle::main() and Settings::shared() are shared by every test in the process, so BundleTest
 * puts both back after each test. Each FileUtil test builds its own tree in a qvtest::TempDir, and
 * UmaskScope pins the umask where exact modes are checked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "support/TempDir.h"

using foundation::Bundle;
using foundation::FileUtil;
using foundation::Settings;

namespace {

// Holds a umask for one scope: ::umask returns the previous mask, which is kept and put back on
// destruction. With a mask of 0, a mode asked for is the mode written; under a umask of 077, for
// instance, 0640 would come out as 0600 and hide whether FileUtil applied it.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskScope() { ::umask(saved_); }

private:
    mode_t saved_;
};

class BundleTest : public ::testing::Test {
protected:
    // An empty root drops the test's override (see the last test of this group), and reset undoes
    // every Settings::set, so the next test sees neither.
    void TearDown() override {
        Bundle::main().setResourceRoot("");
        Settings::shared().reset();
    }
};

}  // namespace

// Each accessor and its Info-style key read the same setting; a key with no setting, such as
// CFBundleName here, gives nullopt rather than an empty string.
TEST_F(BundleTest, VersionsAndTheIdentifierAreSettings) {
    Settings::shared().set("bundle.shortVersion", "2.3.1");
    Settings::shared().set("bundle.version", "231");
    Settings::shared().set("bundle.identifier", "org.example.other");
    Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.shortVersion(), "2.3.1");
    EXPECT_EQ(bundle.buildVersion(), "231");
    EXPECT_EQ(bundle.infoValue("CFBundleShortVersionString"), "2.3.1");
    EXPECT_EQ(bundle.infoValue("CFBundleVersion"), "231");
    EXPECT_EQ(bundle.identifier(), "org.example.other");
    EXPECT_EQ(bundle.infoValue("CFBundleIdentifier"), "org.example.other");
    EXPECT_EQ(bundle.infoValue("CFBundleName"), std::nullopt);
}

// Only plain names resolve: a type may carry a leading dot, an empty type uses the name as it
// stands, and dir must be a relative chain of plain parts. Anything with "..", ".", a slash in the
// name, a leading or trailing slash in dir, an empty name, a folder or an embedded NUL gives
// nullopt. secret.txt sits beside the root so that a lookup escaping it would find a real file.
TEST_F(BundleTest, FindsExistingResourcesAndRefusesEscapingNames) {
    qvtest::TempDir tmp;
    const std::string root = tmp.file("res");
    tmp.write("res/citydata.json", "{}");
    tmp.write("res/icon.png", "png");
    tmp.write("res/README", "plain");
    tmp.write("res/gifs/like.gif", "gif");
    tmp.write("res/gifs/deep/x.gif", "gif");
    tmp.write("secret.txt", "outside the root");  // reachable only by escaping
    Bundle::main().setResourceRoot(root);

    struct Case {
        std::string name;
        std::string type;
        std::string dir;
        std::optional<std::string> expected;  // relative to the root
    };
    const std::vector<Case> cases = {
        {"citydata", "json", "", "citydata.json"},
        {"citydata", ".json", "", "citydata.json"},
        {"icon", "png", "", "icon.png"},
        {"README", "", "", "README"},
        {"citydata.json", "", "", "citydata.json"},
        {"like", "gif", "gifs", "gifs/like.gif"},
        {"x", "gif", "gifs/deep", "gifs/deep/x.gif"},
        {"missing", "json", "", std::nullopt},
        {"icon", "jpg", "", std::nullopt},
        {"gifs", "", "", std::nullopt},  // a folder is not a resource
        {"", "json", "", std::nullopt},
        {"../secret", "txt", "", std::nullopt},
        {"..", "", "", std::nullopt},
        {".", "", "", std::nullopt},
        {"gifs/like", "gif", "", std::nullopt},
        {"/etc/passwd", "", "", std::nullopt},
        {"secret", "txt", "..", std::nullopt},
        {"like", "gif", "gifs/../gifs", std::nullopt},
        {"like", "gif", "/gifs", std::nullopt},
        {"like", "gif", "gifs/", std::nullopt},
        {"like", "gif", "./gifs", std::nullopt},
        {"citydata", "json/..", "", std::nullopt},
        {std::string("icon\0x", 6), "png", "", std::nullopt},
    };
    for (const auto& tc : cases) {
        const auto found = Bundle::main().pathForResource(tc.name, tc.type, tc.dir);
        // Found paths are compared with root + "/" + the relative path, so the result is that
        // plain join, not a normalized form.
        const auto expected = tc.expected ? std::optional(root + "/" + *tc.expected) : std::nullopt;
        EXPECT_EQ(found, expected)
            << "name '" << tc.name << "' type '" << tc.type << "' dir '" << tc.dir << "'";
    }
    // Without a dir the lookup happens at the root itself.
    EXPECT_EQ(Bundle::main().pathForResource("icon", "png"), root + "/icon.png");
}

// setResourceRoot overrides "resources.dir" until it is given an empty string, after which the
// root is the setting again. Lookups use only the current root, which is why a.txt vanishes once
// the override points elsewhere.
TEST_F(BundleTest, ResourceRootComesFromSettingsUnlessOverridden) {
    qvtest::TempDir fromSettings;
    qvtest::TempDir fromTest;
    fromSettings.write("a.txt", "1");
    fromTest.write("b.txt", "2");
    Settings::shared().set("resources.dir", fromSettings.path());
    Bundle& bundle = Bundle::main();
    EXPECT_EQ(bundle.resourceRoot(), fromSettings.path());
    EXPECT_TRUE(bundle.pathForResource("a", "txt"));
    bundle.setResourceRoot(fromTest.path());
    EXPECT_FALSE(bundle.pathForResource("a", "txt"));
    EXPECT_TRUE(bundle.pathForResource("b", "txt"));
    bundle.setResourceRoot("");
    EXPECT_EQ(bundle.resourceRoot(), fromSettings.path());
}

// Links count as entries but are never followed: fileSize gives 0 for a link, a folder or a
// missing path. subpaths lists relative paths in sorted order without walking link-to-dir.
// folderSize adds regular files only, so the root totals 1000 + 24 + 2048 = 3072, leaving out the
// 5000-byte file behind the link. exists still reports the link itself.
TEST(FileUtilTest, SizesAndSubpaths) {
    qvtest::TempDir tmp;
    tmp.write("top.bin", std::string(1000, 'x'));
    tmp.write("a/one.bin", std::string(24, 'x'));
    tmp.write("a/b/two.bin", std::string(2048, 'x'));
    tmp.write("a/b/empty", "");
    qvtest::TempDir outside;
    const std::string big = outside.write("big.bin", std::string(5000, 'x'));
    // Links are not followed: neither the file nor the folder outside is counted or walked.
    ASSERT_EQ(::symlink(big.c_str(), tmp.file("a/link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), tmp.file("a/link-to-dir").c_str()), 0);

    EXPECT_EQ(FileUtil::fileSize(tmp.file("top.bin")), 1000u);
    EXPECT_EQ(FileUtil::fileSize(tmp.file("a/b/empty")), 0u);
    EXPECT_EQ(FileUtil::fileSize(tmp.file("missing")), 0u);
    EXPECT_EQ(FileUtil::fileSize(tmp.file("a")), 0u);  // a folder has no file size
    EXPECT_EQ(FileUtil::fileSize(tmp.file("a/link-to-file")), 0u);

    EXPECT_EQ(FileUtil::subpaths(tmp.path()),
              (std::vector<std::string>{"a", "a/b", "a/b/empty", "a/b/two.bin", "a/link-to-dir",
                                        "a/link-to-file", "a/one.bin", "top.bin"}));
    EXPECT_TRUE(FileUtil::subpaths(tmp.file("missing")).empty());
    EXPECT_TRUE(FileUtil::subpaths(tmp.file("top.bin")).empty());

    EXPECT_EQ(FileUtil::folderSize(tmp.path()), 1000u + 24u + 2048u);
    EXPECT_EQ(FileUtil::folderSize(tmp.file("a")), 24u + 2048u);
    EXPECT_EQ(FileUtil::folderSize(tmp.file("top.bin")), 1000u);
    EXPECT_EQ(FileUtil::folderSize(tmp.file("missing")), 0u);
    EXPECT_EQ(FileUtil::folderSize(""), 0u);

    EXPECT_TRUE(FileUtil::exists(tmp.file("a/link-to-dir")));
    EXPECT_TRUE(FileUtil::isDirectory(tmp.file("a")));
    EXPECT_FALSE(FileUtil::isDirectory(tmp.file("top.bin")));
    EXPECT_TRUE(FileUtil::isRegularFile(tmp.file("top.bin")));
}

// removeContents empties the folder but keeps it. A missing path is no error for it, and
// removeItem treats something already gone as success.
TEST(FileUtilTest, RemoveIgnoresErrorsAndKeepsWhatIsOutside) {
    qvtest::TempDir tmp;
    tmp.write("cache/a/b/c.bin", "x");
    tmp.write("cache/d.bin", "y");
    qvtest::TempDir outside;
    const std::string kept = outside.write("kept.bin", "keep");
    ASSERT_EQ(::symlink(outside.path().c_str(), tmp.file("cache/link").c_str()), 0);

    FileUtil::removeContents(tmp.file("cache"));
    EXPECT_TRUE(FileUtil::isDirectory(tmp.file("cache")));
    EXPECT_TRUE(FileUtil::subpaths(tmp.file("cache")).empty());
    EXPECT_TRUE(FileUtil::exists(kept));  // removing a link never removes its target

    FileUtil::removeContents(tmp.file("missing"));
    EXPECT_TRUE(FileUtil::removeItem(tmp.file("missing")));
    EXPECT_TRUE(FileUtil::removeItem(tmp.file("cache")));
    EXPECT_FALSE(FileUtil::exists(tmp.file("cache")));
}

// createDirectories gives each new folder the mode asked for and succeeds when it already exists,
// but fails when a file sits in the way. writeFileAtomic keeps binary bytes, including NUL and
// 0xff, and sets the mode of each write: the second write without a mode leaves 0600, not the
// earlier 0640. Only data.bin remains in the folder, and a missing parent is not created.
TEST(FileUtilTest, ReadWriteAndAtomicWrite) {
    UmaskScope permissive(0);
    qvtest::TempDir tmp;
    const std::string path = tmp.file("x/y/data.bin");
    ASSERT_TRUE(FileUtil::createDirectories(tmp.file("x/y"), 0700));
    struct stat st {};
    ASSERT_EQ(::stat(tmp.file("x").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(FileUtil::createDirectories(tmp.file("x/y")));  // already there
    EXPECT_FALSE(FileUtil::createDirectories(tmp.write("file", "") + "/sub"));

    const std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(FileUtil::writeFileAtomic(path, binary, 0640));
    EXPECT_EQ(FileUtil::readFile(path), binary);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_TRUE(FileUtil::writeFileAtomic(path, "second"));
    EXPECT_EQ(FileUtil::readFile(path), "second");
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(FileUtil::subpaths(tmp.file("x/y")), std::vector<std::string>{"data.bin"});

    EXPECT_FALSE(FileUtil::writeFileAtomic(tmp.file("missing-dir/f"), "z"));
    EXPECT_FALSE(FileUtil::exists(tmp.file("missing-dir")));
    EXPECT_EQ(FileUtil::readFile(tmp.file("missing")), std::nullopt);

    ASSERT_TRUE(FileUtil::writeFile(tmp.file("plain.txt"), "hello"));
    EXPECT_EQ(FileUtil::readFile(tmp.file("plain.txt")), "hello");
}

// readFile accepts only regular files. It refuses a FIFO, a link to one and the empty name, but
// follows a link to a regular file and reads all 200,000 bytes.
TEST(FileUtilTest, OnlyRegularFilesAreReadAndModesOnlyTighten) {
    qvtest::TempDir tmp;
    // A named pipe without a writer: a blocking open would never return.
    ASSERT_EQ(::mkfifo(tmp.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(tmp.file("pipe").c_str(), tmp.file("link-to-pipe").c_str()), 0);
    for (const char* name : {"pipe", "link-to-pipe", ""}) {
        EXPECT_EQ(FileUtil::readFile(tmp.file(name)), std::nullopt) << name;
    }
    const std::string big(200'000, 'z');
    ASSERT_TRUE(FileUtil::writeFile(tmp.file("big"), big));
    ASSERT_EQ(::symlink(tmp.file("big").c_str(), tmp.file("link-to-big").c_str()), 0);
    EXPECT_EQ(FileUtil::readFile(tmp.file("link-to-big")), big);

    struct stat st {};
    ASSERT_EQ(::chmod(tmp.file("big").c_str(), 0664), 0);
    // The results match mode & mask: 0664 & 0600 = 0600, and 0400 & 0600 stays 0400.
    EXPECT_TRUE(FileUtil::restrictMode(tmp.file("big"), 0600));
    ASSERT_EQ(::stat(tmp.file("big").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::chmod(tmp.file("big").c_str(), 0400), 0);
    EXPECT_TRUE(FileUtil::restrictMode(tmp.file("big"), 0600));
    ASSERT_EQ(::stat(tmp.file("big").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u) << "never loosened";
}

// openRegular opens only a regular file at the path itself: pipes, folders and links, even to a
// regular file, are refused. The pipe fails without blocking, info is filled from the opened file,
// and the descriptor is close-on-exec.
TEST(FileUtilTest, OpenRegularOpensOnlyTheRegularFileAtThePathItself) {
    qvtest::TempDir tmp;
    const std::string file = tmp.write("file", "bytes");
    ASSERT_EQ(::mkfifo(tmp.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(tmp.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(file.c_str(), tmp.file("link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink(tmp.file("gone").c_str(), tmp.file("link-to-nothing").c_str()), 0);
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"file", true},
        {"pipe", false},
        {"folder", false},
        {"link-to-file", false},
        {"link-to-nothing", false},
        {"missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat info {};
        // Cleared so a stale ENOENT cannot satisfy the check below; only the missing path may fail
        // with ENOENT.
        errno = 0;
        // A pipe with no writer would hold a blocking open (and a read) for good.
        const int fd = FileUtil::openRegular(tmp.file(c.name), O_RDONLY, 0, &info);
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd < 0) {
            EXPECT_EQ(errno == ENOENT, std::string(c.name) == "missing") << errno;
            continue;
        }
        EXPECT_EQ(info.st_size, 5);
        EXPECT_EQ(FileUtil::readAll(fd), "bytes");
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        ::close(fd);
    }
    // Creating one never goes through a link; an open file's mode only tightens.
    EXPECT_LT(FileUtil::openRegular(tmp.file("link-to-nothing"), O_CREAT | O_RDWR, 0600), 0);
    // The refused create must not have made the link's target either.
    EXPECT_FALSE(FileUtil::exists(tmp.file("gone")));
    const int made = FileUtil::openRegular(tmp.file("new"), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(made, 0);
    ASSERT_EQ(::fchmod(made, 0644), 0);
    // The descriptor form tightens the same way as the path form: 0644 & 0600 gives 0600.
    EXPECT_TRUE(FileUtil::restrictMode(made, 0600));
    ::close(made);
    struct stat st {};
    ASSERT_EQ(::stat(tmp.file("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// moveAside renames the path to path + "." + suffix and returns the new path. Without keepEarlier
// it replaces an earlier one. With keepEarlier it takes the first free numbered name, starting at
// -2: .bad-2, then .bad-3. It gives nullopt when nothing is at the path.
TEST(FileUtilTest, MoveAsideReplacesAnEarlierOneOrNumbersTheName) {
    qvtest::TempDir tmp;
    const std::string path = tmp.file("data");
    // Each call writes the file again first, since the previous move took it away.
    const auto moveAside = [&](const std::string& bytes, bool keepEarlier) {
        tmp.write("data", bytes);
        return FileUtil::moveAside(path, "bad", "a test", keepEarlier);
    };
    EXPECT_EQ(moveAside("one", false), path + ".bad");
    EXPECT_EQ(moveAside("two", false), path + ".bad");
    EXPECT_EQ(FileUtil::readFile(path + ".bad"), "two") << "the earlier one replaced";
    EXPECT_EQ(moveAside("three", true), path + ".bad-2");
    EXPECT_EQ(moveAside("four", true), path + ".bad-3");
    EXPECT_EQ(FileUtil::readFile(path + ".bad"), "two");
    EXPECT_EQ(FileUtil::readFile(path + ".bad-2"), "three");
    EXPECT_FALSE(FileUtil::exists(path));
    EXPECT_EQ(FileUtil::moveAside(path, "bad"), std::nullopt) << "nothing to move";
    // Whatever is there moves as itself, a folder too.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(FileUtil::moveAside(path, "folder"), path + ".folder");
    EXPECT_TRUE(FileUtil::isDirectory(path + ".folder"));
}
