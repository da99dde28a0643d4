#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

/// Raised when an enciphered text cannot be read back: it is not Base64, or its padding does not
/// check out after deciphering (a wrong pass phrase or a damaged value). The message never holds
/// the pass phrase or the text.
class CipherError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Raised when the client's cipher support (the backend plugin that holds the crypto library)
/// cannot be loaded, so that no password can be checked or stored. It is no CipherError: no
/// caller may take it for a wrong password or a damaged value. The message names the plugin's
/// file and what went wrong.
class CipherUnavailableError : public platform::Error
{
public:
    using platform::Error::Error;
};

/// The symmetric cipher of the stored passwords: AES-256-CBC with PKCS#7 padding under a key
/// derived from the pass phrase (PBKDF1 with SHA-1 extended to 32 bytes, no salt, 100
/// iterations), the enciphered bytes carried as standard Base64. It must reproduce the texts the
/// back office already holds, so every parameter is fixed; the pass phrase and the
/// initialisation vector are deployment settings and never compiled in.
///
/// The crypto library (OpenSSL) is loaded the first time a text is enciphered or deciphered;
/// Encrypt and Decrypt throw CipherUnavailableError when it cannot be. All members are static
/// and may be called from any thread.
class CipherHelper
{
public:
    CipherHelper() = delete;

    /// Sets the initialisation vector that every call uses: the deployment setting `CipherIv`,
    /// one byte per character. Call it once at start-up, before the first Encrypt or Decrypt.
    /// Throws std::invalid_argument unless `iv` holds exactly 16 bytes.
    static void SetInitializationVector(const QByteArray &iv);

    /// Whether SetInitializationVector has been called.
    static bool HasInitializationVector();

    /// Enciphers the UTF-8 bytes of `text` and returns their Base64 form. The same text and
    /// pass phrase always give the same result. Throws CipherError when no initialisation vector
    /// has been set.
    static QString Encrypt(const QString &text, const QString &passPhrase);

    /// The inverse of Encrypt for the same pass phrase. Throws CipherError when `cipherText` is
    /// not Base64, when its padding does not check out, or when no initialisation vector has
    /// been set. A wrong pass phrase almost always fails; rarely it gives a different text.
    static QString Decrypt(const QString &cipherText, const QString &passPhrase);

    /// Size in bytes of the initialisation vector and of one cipher block.
    static constexpr int BlockSize = 16;
    /// Size in bytes of the derived key.
    static constexpr int KeySize = 32;
};
