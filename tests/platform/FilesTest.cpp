// The atomic file writer (temporary file beside the target, rename, links
// followed), whole-file reading, and the French reasons of file errors.

#include "platform/SpecialFiles.h"

#include "pictures/PictureFormats.h"
#include "platform/system/Files.h"
#include "platform/system/Classes.h"
#include "platform/system/SysUtils.h"
#include "platform/graphics/Bitmap32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

using Bytes = std::vector<uint8_t>;

bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void Link(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// The message of the error a call raises, empty when it raises none.
template <typename Call> std::string ErrorOf(Call call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

TEST(SysErrorMessage, FileReasonsAreFrenchAndNotTheLibrarysEnglish)
{
    const struct {
        int Error;
        const char* Text;
    } cases[] = {
        {ENOSPC, "Plus d'espace disponible sur le périphérique"},
        {EACCES, "Permission refusée"},
        {EPERM, "Opération non permise"},
        {EROFS, "Système de fichiers en lecture seule"},
        {EFBIG, "Fichier trop volumineux"},
        {ENOENT, "Aucun fichier ou dossier de ce nom"},
        {EISDIR, "C'est un dossier"},
        {ENOTDIR, "Un élément du chemin n'est pas un dossier"},
        {EDQUOT, "Quota d'espace disque dépassé"},
        {EIO, "Erreur d'entrée/sortie"},
        {ENAMETOOLONG, "Nom de fichier trop long"},
        {ELOOP, "Trop de niveaux de liens symboliques"},
        {EMFILE, "Trop de fichiers ouverts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysErrorMessage(c.Error), c.Text) << c.Error;
        EXPECT_NE(SysErrorMessage(c.Error), std::strerror(c.Error)) << c.Error;
    }
    // A number without a text of its own still says what it is.
    EXPECT_EQ(SysErrorMessage(9999), "Erreur système 9999");
}

TEST(Files, SymbolicLinksAreFollowedAndStayLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("liens")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("projets")));
    const QString real = dir.filePath(QStringLiteral("projets/vrai.qvnt"));
    ReplaceFileContents(real, Bytes(10, 1));

    // A relative link in another folder, a link to that link, an absolute
    // link, and a link whose file does not exist yet.
    const QString relative = dir.filePath(QStringLiteral("liens/relatif.qvnt"));
    const QString chained = dir.filePath(QStringLiteral("liens/chaine.qvnt"));
    const QString absolute = dir.filePath(QStringLiteral("absolu.qvnt"));
    const QString dangling = dir.filePath(QStringLiteral("liens/nouveau.qvnt"));
    Link(QStringLiteral("../projets/vrai.qvnt"), relative);
    Link(QStringLiteral("relatif.qvnt"), chained);
    Link(real, absolute);
    Link(QStringLiteral("../projets/cree.qvnt"), dangling);

    uint8_t value = 2;
    for (const QString& link : {relative, chained, absolute}) {
        const Bytes bytes(20 + value, value);
        ReplaceFileContents(link, bytes);
        EXPECT_TRUE(IsLink(link)) << link.toStdString();
        EXPECT_EQ(ReadWholeFile(real), bytes) << link.toStdString();
        ++value;
    }
    ReplaceFileContents(dangling, Bytes(5, 9));
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("projets/cree.qvnt"))), Bytes(5, 9));

    // The temporary files were made beside the files the links point to and
    // none is left: the folders hold what they held.
    EXPECT_EQ(test::FolderEntries(dir.filePath(QStringLiteral("liens"))),
              (QStringList{QStringLiteral("chaine.qvnt"), QStringLiteral("nouveau.qvnt"), QStringLiteral("relatif.qvnt")}));
    EXPECT_EQ(test::FolderEntries(dir.filePath(QStringLiteral("projets"))),
              (QStringList{QStringLiteral("cree.qvnt"), QStringLiteral("vrai.qvnt")}));

    // A loop of links is an error that names the file, and writes nothing.
    const QString loopA = dir.filePath(QStringLiteral("a.qvnt"));
    const QString loopB = dir.filePath(QStringLiteral("b.qvnt"));
    Link(loopB, loopA);
    Link(loopA, loopB);
    const std::string error = ErrorOf([&] { ReplaceFileContents(loopA, Bytes(1, 1)); });
    EXPECT_NE(error.find("a.qvnt"), std::string::npos) << error;
    EXPECT_NE(error.find("Trop de niveaux de liens symboliques"), std::string::npos) << error;
}

// A name as long as the system allows (255 bytes, here with characters of
// two bytes) is written and replaced like any other: the temporary file
// beside it takes a shorter name, and none is left behind.
TEST(Files, TheLongestNamesAreWrittenAndReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QString(250, QLatin1Char('n')) + QStringLiteral(".qvnt"),
                                QStringLiteral("ab") + QString(124, QChar(0x00E9)) + QStringLiteral(".qvnt")}) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString file = dir.filePath(name);
        ReplaceFileContents(file, Bytes(20, 1));
        ReplaceFileContents(file, Bytes(30, 2));
        EXPECT_EQ(ReadWholeFile(file), Bytes(30, 2));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(Files, FailuresNameTheFileGiveTheReasonInFrenchAndKeepTheOldContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("garde.qvnt"));
    ReplaceFileContents(kept, Bytes(64, 7));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier.qvnt")));

    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Name;
        const char* Reason;
    };
    const Case cases[] = {
        {"write into a missing folder", [&] { ReplaceFileContents(dir.filePath("absent/x.qvnt"), Bytes(3, 1)); },
         "absent/x.qvnt", "Aucun fichier ou dossier de ce nom"},
        {"write over a folder", [&] { ReplaceFileContents(dir.filePath("dossier.qvnt"), Bytes(3, 1)); },
         "dossier.qvnt", "C'est un dossier"},
        {"write through a file taken for a folder",
         [&] { ReplaceFileContents(dir.filePath("garde.qvnt/x.qvnt"), Bytes(3, 1)); }, "garde.qvnt/x.qvnt",
         "Un élément du chemin n'est pas un dossier"},
        {"read a missing file", [&] { ReadWholeFile(dir.filePath("absent.qvnt")); }, "absent.qvnt",
         "Aucun fichier ou dossier de ce nom"},
        {"read a folder", [&] { ReadWholeFile(dir.filePath("dossier.qvnt")); }, "dossier.qvnt", "C'est un dossier"},
        {"file stream of a missing file",
         [&] { TFileStream(QFile::encodeName(dir.filePath("absent.qvnt")).toStdString(), fmOpenRead); },
         "absent.qvnt", "Aucun fichier ou dossier de ce nom"},
        {"picture of a missing file",
         [&] {
             TBitmap32 b;
             LoadPictureFromFile(b, dir.filePath("absent.bmp"));
         },
         "absent.bmp", "Aucun fichier ou dossier de ce nom"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.Call);
        EXPECT_NE(error.find(c.Name), std::string::npos) << c.What << ": " << error;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.What << ": " << error;
        EXPECT_EQ(error.find(std::strerror(ENOENT)), std::string::npos) << c.What << ": " << error;
    }

    // A protected file is refused as opening it for writing would be (the
    // super-user may write it, so that case needs another user).
    if (::geteuid() != 0) {
        QFile::setPermissions(kept, QFileDevice::ReadOwner);
        const std::string denied = ErrorOf([&] { ReplaceFileContents(kept, Bytes(1, 1)); });
        EXPECT_NE(denied.find("Permission refusée"), std::string::npos) << denied;
        EXPECT_EQ(ReadWholeFile(kept), Bytes(64, 7));
    }
}

constexpr const char* kCannotCreate = "Impossible de créer le fichier \"";

// Nodes of the given kinds, each written over under its own name, through a
// link and through a chain of two links: every write is refused naming the
// file with the reason the readers give, before a temporary file is made,
// and the nodes, the links and their folder are left exactly as they were.
// False when a device cannot be made here.
bool ExpectNeverWrittenOver(std::initializer_list<test::TNodeKind> kinds)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const test::TSpecialTargets special(dir.filePath(QStringLiteral("cibles")), QStringLiteral(".qvnt"), kinds);
    EXPECT_TRUE(special.Made);
    const test::TFileHooksScope scope;
    int written = 0;
    FileHooksOfThisThread().BeforeReplacing = [&] { ++written; };
    for (const auto& target : special.Targets) {
        SCOPED_TRACE(target.What);
        try {
            ReplaceFileContents(target.Path, Bytes(100, 1));
            ADD_FAILURE() << "written";
        } catch (const EFCreateError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message, kCannotCreate + target.Path.toStdString() + "\". " + test::kNotARegularFile);
        }
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(special.Changed(), QStringList());
    return special.DevicesMade;
}

TEST(Files, PipesAndSocketsAreNeverWrittenOver)
{
    EXPECT_TRUE(ExpectNeverWrittenOver({test::TNodeKind::Pipe, test::TNodeKind::Socket}));
}

TEST(Files, DevicesAreNeverWrittenOver)
{
    if (!ExpectNeverWrittenOver({test::TNodeKind::CharacterDevice, test::TNodeKind::BlockDevice}))
        GTEST_SKIP() << "this process may not make device nodes (that needs the super-user)";
}

// The name is given to a special file (or to a link to one) while the bytes
// are written: the last look before the rename refuses it, the temporary
// file goes, and what the name then holds stays as it was. A name that
// held nothing before and one that held a regular file alike.
TEST(Files, ANameGivenToASpecialFileWhileTheBytesAreWrittenIsNotReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* What;
        test::TNodeKind Kind;
        bool Existed;
        bool ThroughALink;
    } cases[] = {
        {"a pipe in place of the file", test::TNodeKind::Pipe, true, false},
        {"a socket in place of the file", test::TNodeKind::Socket, true, false},
        {"a link to a pipe in place of the file", test::TNodeKind::Pipe, true, true},
        {"a pipe under a new name", test::TNodeKind::Pipe, false, false},
        {"a link to a socket under a new name", test::TNodeKind::Socket, false, true},
    };
    const test::TFileHooksScope scope;
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QString target = dir.filePath(QStringLiteral("cible-%1.qvnt").arg(k));
        const QString elsewhere = dir.filePath(QStringLiteral("ailleurs-%1").arg(k));
        ++k;
        if (c.Existed)
            ReplaceFileContents(target, Bytes(10, 4));
        test::TNodeState made;
        QStringList entries;
        FileHooksOfThisThread().BeforeReplacing = [&] {
            ::unlink(QFile::encodeName(target).constData());
            if (c.ThroughALink) {
                ASSERT_TRUE(test::MakeNode(elsewhere, c.Kind));
                Link(elsewhere, target);
            } else {
                ASSERT_TRUE(test::MakeNode(target, c.Kind));
            }
            made = test::NodeState(target);
            entries = test::FolderEntries(dir.path());
        };
        const std::string error = ErrorOf([&] { ReplaceFileContents(target, Bytes(100, 1)); });
        FileHooksOfThisThread().BeforeReplacing = nullptr;
        EXPECT_EQ(error, kCannotCreate + target.toStdString() + "\". " + test::kNotARegularFile);
        EXPECT_TRUE(test::NodeState(target) == made);
        // The temporary file was there when the name changed, and is gone.
        EXPECT_EQ(entries.filter(QStringLiteral(".cible-")).size(), 1);
        entries.removeIf([](const QString& name) { return name.startsWith(QStringLiteral(".cible-")); });
        EXPECT_EQ(test::FolderEntries(dir.path()), entries);
    }
}

}  // namespace

// Only regular files are opened to be read, by every reader of the program:
// a named pipe (which would wait for a writer), a link to a device (which
// never ends) and a folder are refused at once, naming the file and giving
// the reason in French. A pipe is never even opened.
TEST(Files, OnlyRegularFilesAreOpenedForReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::TSpecialFiles special(dir.path(), QStringLiteral("tube.png"));
    ASSERT_TRUE(special.Made);
    const auto stream = [](const QString& name, unsigned mode) {
        TFileStream(QFile::encodeName(name).toStdString(), mode);
    };
    const struct {
        const char* What;
        std::function<void(const QString&)> Read;
    } readers[] = {
        {"whole file", [](const QString& name) { ReadWholeFile(name); }},
        {"file up to a size", [](const QString& name) { Bytes b; ReadFileUpTo(name, 100, b); }},
        {"file stream to read", [&](const QString& name) { stream(name, fmOpenRead); }},
        {"file stream to read and write", [&](const QString& name) { stream(name, fmOpenReadWrite); }},
        {"picture of the registry", [](const QString& name) {
             TBitmap32 b;
             LoadPictureFromFile(b, name);
         }},
    };
    for (const auto& reader : readers) {
        for (const auto& file : special.All()) {
            SCOPED_TRACE(std::string(reader.What) + ", " + file.Path.toStdString());
            try {
                reader.Read(file.Path);
                ADD_FAILURE() << "read";
            } catch (const EFOpenError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(QFileInfo(file.Path).fileName().toStdString() + "\""), std::string::npos)
                    << message;
                EXPECT_NE(message.find(file.Reason), std::string::npos) << message;
            }
        }
    }
    EXPECT_FALSE(special.PipeWasOpened());
}

// A read stops at its size limit whatever size the file reports: a file of
// the system's that reports none but holds more is found larger at once.
TEST(Files, ReadingStopsAtTheSizeLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ten = dir.filePath(QStringLiteral("dix.bin"));
    ReplaceFileContents(ten, Bytes(10, 3));
    Bytes bytes;
    EXPECT_TRUE(ReadFileUpTo(ten, 10, bytes));
    EXPECT_EQ(bytes, Bytes(10, 3));
    EXPECT_FALSE(ReadFileUpTo(ten, 9, bytes));
    EXPECT_TRUE(bytes.empty());
    const std::string error = ErrorOf([&] { ReadWholeFile(ten, 9); });
    EXPECT_NE(error.find("dix.bin"), std::string::npos) << error;
    EXPECT_NE(error.find("Fichier trop volumineux"), std::string::npos) << error;

    const QString status = QStringLiteral("/proc/self/status");
    if (QFileInfo(status).size() == 0 && QFileInfo(status).isFile()) {
        EXPECT_FALSE(ReadFileUpTo(status, 16, bytes));
        EXPECT_TRUE(ReadFileUpTo(status, 1 << 20, bytes));
        EXPECT_GT(bytes.size(), 16u);
    }
}

// A file that reports a size past a reader's limit is refused from its size
// alone: a sparse file of 10 GB named like a picture costs no byte read,
// whether read whole, up to a size or as a picture.
TEST(Files, AFileLargerThanTheLimitIsRefusedBeforeAnyByteIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath(QStringLiteral("immense.png"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(::ftruncate(f.handle(), off_t(10) << 30), 0);
    }
    const test::TFileHooksScope scope;
    size_t read = 0;
    FileHooksOfThisThread().Read = [&](size_t n) { read += n; };
    Bytes bytes{1, 2, 3};
    EXPECT_FALSE(ReadFileUpTo(huge, size_t(MaxPictureFileSize), bytes));
    EXPECT_TRUE(bytes.empty());
    const std::string whole = ErrorOf([&] { ReadWholeFile(huge, 1000); });
    EXPECT_EQ(whole, "Erreur de lecture du fichier \"" + huge.toStdString() + "\". Fichier trop volumineux");
    const std::string picture = ErrorOf([&] {
        TBitmap32 b;
        LoadPictureFromFile(b, huge);
    });
    EXPECT_NE(picture.find("trop volumineux"), std::string::npos) << picture;
    EXPECT_EQ(read, 0u);
}

// Bytes are read straight into the buffer they end in, sized from the size
// the file reports: a file of 3 MB takes one read (and the one that finds
// its end), not a read per piece of a smaller buffer.
TEST(Files, AFileIsReadInOneGo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("gros.bin"));
    Bytes content(3 << 20);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = uint8_t(i * 7 + (i >> 12));
    ReplaceFileContents(file, content);
    const test::TFileHooksScope scope;
    std::vector<size_t> reads;
    FileHooksOfThisThread().Read = [&](size_t n) { reads.push_back(n); };
    EXPECT_EQ(ReadWholeFile(file), content);
    EXPECT_EQ(reads, std::vector<size_t>{content.size()});
}

// A file that grows while it is read is read past the size it reported, and
// still no further than its limit and one byte more.
TEST(Files, AFileThatGrowsWhileItIsReadStopsAtTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("croissant.bin"));
    const struct {
        const char* What;
        size_t Added;
        bool Read;
    } cases[] = {
        {"grows within the limit", 50, true},
        {"grows up to the limit", 90, true},
        {"grows past the limit", 200, false},
    };
    const test::TFileHooksScope scope;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ReplaceFileContents(file, Bytes(10, 1));
        size_t read = 0;
        FileHooksOfThisThread().Read = [&](size_t n) {
            // Once, after the first read.
            if (read == 0) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::Append));
                ASSERT_EQ(f.write(QByteArray(qsizetype(c.Added), '\2')), qint64(c.Added));
            }
            read += n;
        };
        Bytes bytes;
        EXPECT_EQ(ReadFileUpTo(file, 100, bytes), c.Read);
        if (c.Read) {
            Bytes expected(10, 1);
            expected.insert(expected.end(), c.Added, 2);
            EXPECT_EQ(bytes, expected);
            EXPECT_EQ(read, expected.size());
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(read, 101u);
        }
    }
}

namespace {

// How many descriptors of this process are open on the file.
int DescriptorsOn(const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    int open = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open += QFile::symLinkTarget(fds.filePath(fd)) == target;
    return open;
}

}  // namespace

// A read leaves no descriptor open on the file, however it ends: read
// whole, refused from its size, stopped at its limit (a file of the
// system's reports no size), or left by an exception from within.
TEST(Files, EveryReadClosesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("lu.bin"));
    ReplaceFileContents(file, Bytes(100, 4));
    const QString status = QStringLiteral("/proc/self/status");
    const test::TFileHooksScope scope;
    struct Case {
        const char* What;
        QString File;
        size_t Limit;
        bool Throws;
    };
    const Case cases[] = {
        {"read whole", file, 100, false},
        {"refused from its size", file, 99, false},
        {"stopped at its limit", status, 16, false},
        {"an exception while it is read", file, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        int openWhileRead = -1;
        FileHooksOfThisThread().Read = [&](size_t) {
            openWhileRead = DescriptorsOn(c.File);
            if (c.Throws)
                throw std::runtime_error("arrêt");
        };
        Bytes bytes;
        bool thrown = false;
        try {
            ReadFileUpTo(c.File, c.Limit, bytes);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        EXPECT_EQ(thrown, c.Throws);
        if (openWhileRead >= 0) {
            EXPECT_EQ(openWhileRead, 1) << "the check sees the read's descriptor";
        }
        EXPECT_EQ(DescriptorsOn(c.File), 0);
    }
}
