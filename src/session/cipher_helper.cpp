#include "cipher_helper.h"

#include "cipher_backend.h"

#include "platform/backend_plugin.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Iv = std::array<unsigned char, CipherHelper::BlockSize>;
using Key = std::array<unsigned char, CipherHelper::KeySize>;

// The vector is written once at start-up but tests may set it again; the lock keeps a reader
// from seeing half of a new value.
QMutex ivMutex;
std::optional<Iv> initializationVector;

Iv CurrentIv()
{
    const QMutexLocker lock(&ivMutex);
    if (!initializationVector) {
        throw CipherError("The password cipher has no initialisation vector; the deployment "
                          "setting CipherIv was not applied.");
    }
    return *initializationVector;
}

// The crypto library, loaded the first time a password is checked or stored.
const CipherBackend &Crypto()
{
    static const platform::BackendPlugin plugin(QStringLiteral(BACKDESK_CIPHER_PLUGIN_FILE),
                                                QStringLiteral("BACKDESK_CIPHER_PLUGIN"),
                                                QStringLiteral("cipher support"));
    return plugin.Require<CipherBackend, CipherUnavailableError>(
        QStringLiteral("No password can be checked or stored: the client's cipher support could "
                       "not be loaded (%1). Reinstalling the client puts it back."));
}

enum class Direction { Encipher, Decipher };

// Runs AES-256-CBC with PKCS#7 padding over `input`. Returns nothing when deciphering finds bad
// padding; throws for failures of the library itself.
std::optional<QByteArray> RunCipher(Direction direction, const QByteArray &input,
                                    const QString &passPhrase)
{
    const Iv iv = CurrentIv();
    CipherRun run = Crypto().Run(direction == Direction::Encipher, input, passPhrase,
                                 QByteArray(reinterpret_cast<const char *>(iv.data()), iv.size()));
    switch (run.Result) {
    case CipherRun::Outcome::Done:
        break;
    case CipherRun::Outcome::BadPadding:
        return std::nullopt;
    case CipherRun::Outcome::Failed:
        throw CipherError(run.Failure.toStdString());
    }
    return run.Output;
}

} // namespace

void CipherHelper::SetInitializationVector(const QByteArray &iv)
{
    if (iv.size() != BlockSize) {
        throw std::invalid_argument("The cipher initialisation vector must be exactly 16 bytes.");
    }
    Iv bytes {};
    std::copy(iv.begin(), iv.end(), bytes.begin());
    const QMutexLocker lock(&ivMutex);
    initializationVector = bytes;
}

bool CipherHelper::HasInitializationVector()
{
    const QMutexLocker lock(&ivMutex);
    return initializationVector.has_value();
}

QString CipherHelper::Encrypt(const QString &text, const QString &passPhrase)
{
    const std::optional<QByteArray> cipherBytes =
        RunCipher(Direction::Encipher, text.toUtf8(), passPhrase);
    return QString::fromLatin1(cipherBytes->toBase64());
}

QString CipherHelper::Decrypt(const QString &cipherText, const QString &passPhrase)
{
    // Strict decoding: a stray character means the stored value is damaged, and guessing
    // around it would only turn that into a confusing padding failure. Characters outside
    // Latin-1 become '?', which the decoder rejects.
    const QByteArray encoded = cipherText.toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok || encoded.size() % 4 != 0) {
        throw CipherError("The enciphered password is not valid Base64 text.");
    }
    if (decoded.decoded.isEmpty() || decoded.decoded.size() % BlockSize != 0) {
        throw CipherError("The enciphered password does not have the length of whole cipher "
                          "blocks.");
    }
    const std::optional<QByteArray> plain =
        RunCipher(Direction::Decipher, decoded.decoded, passPhrase);
    if (!plain) {
        throw CipherError("The enciphered password could not be deciphered: the pass phrase is "
                          "wrong or the value is damaged.");
    }
    return QString::fromUtf8(*plain);
}
