#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

/// What one run of the cipher backend gave.
struct CipherRun
{
    enum class Outcome {
        Done,
        /// Deciphering found padding that does not check out.
        BadPadding,
        /// The crypto library could not do it; Failure says what.
        Failed,
    };

    Outcome Result = Outcome::Done;
    QByteArray Output;
    QString Failure;
};

/// The crypto library behind the password cipher (OpenSSL's libcrypto), in a backend plugin of
/// its own (session/cipher_plugin.cpp), so that the client maps libcrypto only once a password
/// is first checked or stored, not at every start. May be called from any thread.
class CipherBackend
{
public:
    virtual ~CipherBackend() = default;

    /// AES-256-CBC with PKCS#7 padding over `input`, enciphering or deciphering, under the key
    /// that CipherHelper derives from `passPhrase` and the 16-byte `iv`. The derived key lives
    /// only for the call and is wiped after it.
    virtual CipherRun Run(bool encipher, const QByteArray &input, const QString &passPhrase,
                          const QByteArray &iv) const = 0;
};

#define BACKDESK_CIPHER_BACKEND_IID "backdesk.session.CipherBackend/1"
Q_DECLARE_INTERFACE(CipherBackend, BACKDESK_CIPHER_BACKEND_IID)
