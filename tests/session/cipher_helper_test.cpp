#include "session/cipher_helper.h"
#include "support/scoped_globals.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// A pass phrase and an initialisation vector of the deployment's shape (19 and 16 characters)
// that belong to the tests only.
const QString TestPassPhrase = QStringLiteral("Test-Phrase-19chars");
const QByteArray TestIv = QByteArrayLiteral("0123456789abcdef");

class CipherHelperTest : public ::testing::Test
{
protected:
    // Set again for each test because the vector outlives a test: another test in the same process
    // may have left a different one, and the fixed cipher texts hold for this one only.
    void SetUp() override { CipherHelper::SetInitializationVector(TestIv); }
};

// Cipher texts computed without this code. The key, with Python's hashlib:
//   b = 'Test-Phrase-19chars'.encode()
//   for _ in range(99): b = hashlib.sha1(b).digest()
//   key = hashlib.sha1(b).digest() + hashlib.sha1(b'1' + b).digest()[:12]
//   -> 7bfdbd82acb91aa579f5f11da3962da19a781338f8991d8190fc67a7ec7ecfec
// Each cipher text, with the command line tool:
//   printf '%s' TEXT | openssl enc -aes-256-cbc -base64 -A -K <key above>
//       -iv 30313233343536373839616263646566   (the IV's 16 characters in hex)
struct KnownAnswer
{
    // Ends up as the last part of the test's name, as in
    // Vectors/CipherKnownAnswerTest.<test>/OneBlock, so it must be unique in its list and hold
    // only letters, digits and underscores.
    const char *name;
    QString text;
    QString cipherText;
};

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CipherKnownAnswerTest : public CipherHelperTest,
                              public ::testing::WithParamInterface<KnownAnswer>
{
};

TEST_P(CipherKnownAnswerTest, EncryptGivesTheKnownTextAndDecryptReadsItBack)
{
    const KnownAnswer &answer = GetParam();
    // Both directions are compared with fixed texts. A change that altered Encrypt and Decrypt
    // alike would still pass a round trip, but it would make stored cipher texts unreadable and
    // fails here.
    EXPECT_EQ(CipherHelper::Encrypt(answer.text, TestPassPhrase), answer.cipherText);
    EXPECT_EQ(CipherHelper::Decrypt(answer.cipherText, TestPassPhrase), answer.text);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, CipherKnownAnswerTest,
    ::testing::Values(
        KnownAnswer { "OneBlock", QStringLiteral("Demo.2026"),
                      QStringLiteral("DPWwRFsP4B4iiOLNJ3Jh1Q==") },
        // An empty text is one block of padding: 16 bytes, 24 Base64 characters.
        KnownAnswer { "Empty", QString(), QStringLiteral("OEDvfrz8qCInzSfBm+cTrg==") },
        // Longer than one block, with two- and three-byte UTF-8 characters.
        KnownAnswer { "NonAsciiSeveralBlocks",
                      QString::fromUtf16(u"Gr\u00fc\u00dfe aus Z\u00fcrich, \u6771\u4eac \u2014 "
                                         u"m\u00e1s de un bloque"),
                      QStringLiteral("ks0tgNvme4Z4bSDpw19Mlq1ptr2N9CnTgOsJ0dw7YvqWlhPY2ot5JOm4E"
                                     "bKZ3GhDEKv3B5WlqV3IOhGgdEMa0A==") }),
    [](const auto &info) { return std::string(info.param.name); });

// The texts lie below, exactly on and above one block of 16 bytes; the key sign U+1F511 is a
// surrogate pair in UTF-16 and four bytes in UTF-8. For the size check at the end, 16 bytes of
// text and 16 of padding make 32, which Base64 writes as 11 groups of 4, so 44 characters.
TEST_F(CipherHelperTest, RoundTrip_GivesBackTheText)
{
    for (const QString &text :
         { QStringLiteral("x"), QStringLiteral("exactly16bytes!!"),
           QString::fromUtf16(u"\u041f\u0430\u0440\u043e\u043b\u044c \U0001F511 long enough for "
                              u"three blocks of cipher text") }) {
        const QString cipherText = CipherHelper::Encrypt(text, TestPassPhrase);
        EXPECT_EQ(CipherHelper::Decrypt(cipherText, TestPassPhrase), text)
            << cipherText.toStdString();
    }
    // A text of whole blocks gains a whole block of padding.
    EXPECT_EQ(CipherHelper::Encrypt(QStringLiteral("exactly16bytes!!"), TestPassPhrase).size(), 44);
}

TEST_F(CipherHelperTest, SameTextTwice_GivesTheSameCipherText)
{
    const QString text = QStringLiteral("Clerk.2026");
    EXPECT_EQ(CipherHelper::Encrypt(text, TestPassPhrase),
              CipherHelper::Encrypt(text, TestPassPhrase));
    // The two phrases differ in their last character only, so a key made from a shortened phrase
    // would fail here.
    EXPECT_NE(CipherHelper::Encrypt(text, TestPassPhrase),
              CipherHelper::Encrypt(text, QStringLiteral("Test-Phrase-19charT")));
}

TEST_F(CipherHelperTest, WrongPassPhrase_FailsOrDiffers)
{
    const QString text = QStringLiteral("Demo.2026");
    const QString cipherText = CipherHelper::Encrypt(text, TestPassPhrase);
    // One pass phrase in 256 or so yields valid padding by chance, so several are tried.
    for (const char *other :
         { "Test-Phrase-19charT", "", "test-phrase-19chars", "Another phrase" }) {
        try {
            // Two outcomes are accepted: Decrypt throws CipherError because the padding is wrong,
            // or the padding fits by chance and the text must then differ from the real one.
            EXPECT_NE(CipherHelper::Decrypt(cipherText, QString::fromLatin1(other)), text);
        } catch (const CipherError &) {
        }
    }
    // Text, phrases and vector are fixed, so this outcome does not vary from run to run. Whoever
    // changes one of them may hit a phrase whose padding happens to fit, and then needs another
    // phrase here.
    EXPECT_THROW(CipherHelper::Decrypt(cipherText, QStringLiteral("Test-Phrase-19charT")),
                 CipherError);
}

TEST_F(CipherHelperTest, CallsFromManyThreads_AllAgree)
{
    const QString text = QStringLiteral("Twin.2026");
    const QString expected = CipherHelper::Encrypt(text, TestPassPhrase);
    // One counter for each thread, so no two threads write the same int. The vector must not grow
    // afterwards, because the threads hold references into it.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int &count : mismatches) {
        // The captured references stay valid because every thread is joined before the strings and
        // the counters go out of scope.
        threads.emplace_back([&count, &text, &expected] {
            for (int round = 0; round < 50; ++round) {
                const QString cipherText = CipherHelper::Encrypt(text, TestPassPhrase);
                if (cipherText != expected
                    || CipherHelper::Decrypt(cipherText, TestPassPhrase) != text) {
                    ++count;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    // The joins order the threads' writes before this read, so the counters need no lock. A
    // failure prints all eight, which shows how many of its 50 rounds each thread got wrong.
    EXPECT_EQ(std::vector<int>(8, 0), mismatches);
}

struct BadInput
{
    const char *name;
    QString cipherText;
};

class CipherBadInputTest : public CipherHelperTest, public ::testing::WithParamInterface<BadInput>
{
};

TEST_P(CipherBadInputTest, Decrypt_ThrowsWithoutRevealingThePassPhrase)
{
    try {
        CipherHelper::Decrypt(GetParam().cipherText, TestPassPhrase);
        // Reached only when Decrypt returned normally. FAIL leaves the test by a return, not by an
        // exception, so the handler below does not see it.
        FAIL() << "no CipherError";
    } catch (const CipherError &error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(TestPassPhrase));
    }
}

// Several cases are the OneBlock cipher text with one thing changed. NotWholeBlocks keeps 20 of
// its characters, which is valid Base64 for 15 bytes, one short of a block. Empty must fail too,
// since even an empty text encrypts to a whole block.
INSTANTIATE_TEST_SUITE_P(
    Cases, CipherBadInputTest,
    ::testing::Values(BadInput { "NotBase64", QStringLiteral("not base64 at all!") },
                      BadInput { "StrayCharacter", QStringLiteral("DPWwRFsP4B4iiOLN*3Jh1Q==") },
                      BadInput { "NonLatinCharacter",
                                 QString::fromUtf16(u"DPWwRFsP4B4iiOLN\u0416"
                                                    u"3Jh1Q==") },
                      BadInput { "MissingPadding", QStringLiteral("DPWwRFsP4B4iiOLNJ3Jh1Q") },
                      BadInput { "Empty", QString() },
                      BadInput { "NotWholeBlocks", QStringLiteral("DPWwRFsP4B4iiOLNJ3Jh") },
                      // Valid Base64 of a whole block whose padding does not check out.
                      BadInput { "DamagedValue", QStringLiteral("DPWwRFsP4B4iiOLNJ3Jh1A==") }),
    [](const auto &info) { return std::string(info.param.name); });

// Without the client's cipher support (its module is missing) both directions say so, naming
// the module's file, with an error that no caller takes for a wrong password.
TEST_F(CipherHelperTest, CipherSupportMissing_SaysSoAndIsNoCipherError)
{
    static_assert(!std::is_base_of_v<CipherError, CipherUnavailableError>);
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no_cipher.so"));
    const testing_support::EnvironmentGuard module("BACKDESK_CIPHER_PLUGIN", missing);
    EXPECT_THROW(CipherHelper::Encrypt(QStringLiteral("Demo.2026"), TestPassPhrase),
                 CipherUnavailableError);
    try {
        CipherHelper::Decrypt(QStringLiteral("DPWwRFsP4B4iiOLNJ3Jh1Q=="), TestPassPhrase);
        ADD_FAILURE() << "deciphered without the cipher support";
    } catch (const CipherUnavailableError &error) {
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(missing))) << error.what();
    }
}

// Lengths of 15, 17 and 0 bytes: one to either side of the required 16, and none at all.
TEST(CipherHelperSetupTest, InitializationVectorOfWrongSize_Throws)
{
    EXPECT_THROW(CipherHelper::SetInitializationVector(QByteArrayLiteral("fifteen-bytes..")),
                 std::invalid_argument);
    EXPECT_THROW(CipherHelper::SetInitializationVector(QByteArrayLiteral("seventeen-bytes..")),
                 std::invalid_argument);
    EXPECT_THROW(CipherHelper::SetInitializationVector(QByteArray()), std::invalid_argument);
}

TEST(CipherHelperSetupTest, OtherInitializationVector_GivesOtherCipherText)
{
    CipherHelper::SetInitializationVector(TestIv);
    const QString first = CipherHelper::Encrypt(QStringLiteral("Demo.2026"), TestPassPhrase);
    CipherHelper::SetInitializationVector(QByteArrayLiteral("fedcba9876543210"));
    EXPECT_NE(CipherHelper::Encrypt(QStringLiteral("Demo.2026"), TestPassPhrase), first);
    // Puts the usual vector back for whatever runs next in this process. The check above is an
    // EXPECT, so this line is reached even when it fails.
    CipherHelper::SetInitializationVector(TestIv);
}

} // namespace
