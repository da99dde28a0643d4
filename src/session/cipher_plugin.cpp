// The crypto library behind the password cipher, built as a backend plugin of its own: only this
// module links OpenSSL's libcrypto, whose thousands of relocations the client would otherwise
// pay for at every start, and the cipher loads it when a password is first checked or stored.
#include "cipher_backend.h"
#include "cipher_helper.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace {

using Key = std::array<unsigned char, CipherHelper::KeySize>;

// A failure of the crypto library itself, given back to the client as words.
class LibraryFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

constexpr int Sha1Size = 20;
using Sha1 = std::array<unsigned char, Sha1Size>;

Sha1 Sha1Of(const unsigned char *data, size_t size)
{
    Sha1 digest {};
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest.data(), &length, EVP_sha1(), nullptr) != 1
        || length != Sha1Size) {
        throw LibraryFailure("SHA-1 is not available from the crypto library.");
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

// Runs AES-256-CBC with PKCS#7 padding over `input`.
CipherRun RunCipher(bool encipher, const QByteArray &input, const QString &passPhrase,
                    const QByteArray &iv)
{
    if (iv.size() != CipherHelper::BlockSize) {
        throw LibraryFailure("The cipher initialisation vector must be exactly 16 bytes.");
    }
    KeyBytes key;
    DeriveKey(passPhrase, key);

    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context
        || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(),
                             reinterpret_cast<const unsigned char *>(iv.constData()),
                             encipher ? 1 : 0)
            != 1) {
        throw LibraryFailure("AES-256-CBC is not available from the crypto library.");
    }

    CipherRun run;
    run.Output = QByteArray(input.size() + CipherHelper::BlockSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(run.Output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         static_cast<int>(input.size()))
        != 1) {
        throw LibraryFailure("The password cipher could not process its input.");
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        if (!encipher) {
            run.Result = CipherRun::Outcome::BadPadding;
            run.Output.clear();
            return run;
        }
        throw LibraryFailure("The password cipher could not finish its output.");
    }
    run.Output.truncate(written + finalWritten);
    return run;
}

class CipherPlugin : public QObject, public CipherBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BACKDESK_CIPHER_BACKEND_IID)
    Q_INTERFACES(CipherBackend)

public:
    CipherRun Run(bool encipher, const QByteArray &input, const QString &passPhrase,
                  const QByteArray &iv) const override
    {
        try {
            return RunCipher(encipher, input, passPhrase, iv);
        } catch (const LibraryFailure &failure) {
            CipherRun run;
            run.Result = CipherRun::Outcome::Failed;
            run.Failure = QString::fromUtf8(failure.what());
            return run;
        }
    }
};

} // namespace

#include "cipher_plugin.moc"
