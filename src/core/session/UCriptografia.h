#pragma once
// Protection of the credentials kept in the database (mail, FTP, report
// countersign): AES-256-GCM under a per-installation key file that lives
// outside the database and the program. Without the key file a stored
// password is unusable, and the user is told so.
//
// Stored form: "k1:" + base64(nonce (12 bytes) | ciphertext | tag (16 bytes)).

#include <QString>

// Path of the key file: the setting "ArquivoChave", or korvane.chave in the
// program's data folder when the setting is empty.
QString ArquivoChave();

// Protects a password for storage; an empty password stays empty. Creates
// the key file (mode 0600) when it does not exist yet; an existing key file
// that cannot be read is never replaced (throws EErro).
QString ProtegeSenha(const QString &clara);

// The clear password of a stored value. A value without the "k1:" prefix is
// a password saved before protection existed and comes back unchanged.
// Throws EErro when the key file is missing or unreadable, or when the value
// does not authenticate under the key.
QString AbreSenha(const QString &protegida);

// True for a well-formed protected value.
bool SenhaProtegida(const QString &valor);
