#include "cipher_helper.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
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

constexpr int Sha1Size = 20;
using Sha1 = std::array<unsigned char, Sha1Size>;

Sha1 Sha1Of(const unsigned char *data, size_t size)
{
    Sha1 digest {};
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest.data(), &length, EVP_sha1(), nullptr) != 1
        || length != Sha1Size) {
        throw CipherError("SHA-1 is not available from the crypto library.");
    }
    return digest;
}

// Holds derived key bytes and wipes them when it goes, so no copy of the key outlives a call.
struct KeyBytes
{
    Key bytes {};
    ~KeyBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The platform's password-derived-bytes scheme that the stored values were made with: PBKDF1
// with SHA-1, no salt, 100 iterations, stretched past SHA-1's 20 bytes by hashing a counter
// digit in front of the base value.
void DeriveKey(const QString &passPhrase, KeyBytes &key)
{
    QByteArray phrase = passPhrase.toUtf8();
    Sha1 base = Sha1Of(reinterpret_cast<const unsigned char *>(phrase.constData()),
                       static_cast<size_t>(phrase.size()));
    OPENSSL_cleanse(phrase.data(), static_cast<size_t>(phrase.size()));
    for (int round = 1; round < 99; ++round) {
        base = Sha1Of(base.data(), base.size());
    }

    const Sha1 first = Sha1Of(base.data(), base.size());
    std::array<unsigned char, 1 + Sha1Size> counted {};
    counted[0] = '1';
    std::copy(base.begin(), base.end(), counted.begin() + 1);
    const Sha1 second = Sha1Of(counted.data(), counted.size());

    std::copy(first.begin(), first.end(), key.bytes.begin());
    std::copy(second.begin(), second.begin() + (CipherHelper::KeySize - Sha1Size),
              key.bytes.begin() + Sha1Size);
    OPENSSL_cleanse(base.data(), base.size());
    OPENSSL_cleanse(counted.data(), counted.size());
}

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

enum class Direction { Encipher, Decipher };

// Runs AES-256-CBC with PKCS#7 padding over `input`. Returns nothing when deciphering finds bad
// padding; throws for failures of the library itself.
std::optional<QByteArray> RunCipher(Direction direction, const QByteArray &input,
                                    const QString &passPhrase)
{
    const Iv iv = CurrentIv();
    KeyBytes key;
    DeriveKey(passPhrase, key);

    const CipherContext context(EVP_CIPHER_CTX_new());
    const int encipher = direction == Direction::Encipher ? 1 : 0;
    if (!context
        || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv.data(),
                             encipher)
            != 1) {
        throw CipherError("AES-256-CBC is not available from the crypto library.");
    }

    QByteArray output(input.size() + CipherHelper::BlockSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size()))
        != 1) {
        throw CipherError("The password cipher could not process its input.");
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        if (direction == Direction::Decipher) {
            return std::nullopt;
        }
        throw CipherError("The password cipher could not finish its output.");
    }
    output.truncate(written + finalWritten);
    return output;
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
