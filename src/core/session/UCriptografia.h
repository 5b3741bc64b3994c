#pragma once
// Protection of the credentials kept in the database (mail, FTP, report
// countersign): AES-256-GCM under a per-installation key file that lives
// outside the database and the program. Without the key file a stored
// password is unusable, and the user is told so.
//
// Stored form: "k2:" + base64(nonce (12 bytes) | ciphertext | tag (16 bytes)).
// The table, column and row key the value is stored in are authenticated
// with it, so a value copied to another row or column does not open.
//
// The key file must be readable by its owner only (mode 0600); a key that
// group or others may read or write is refused, for reading and for writing.

#include <QString>

// Where a protected value is stored. Table and column are matched without
// regard to case; Chave is the row's key as text (columns of a composite key
// joined by the caller, always the same way).
struct TLocalSenha {
    QString Tabela;
    QString Coluna;
    QString Chave;
};

// Path of the key file: the setting "ArquivoChave", or korvane.chave in the
// program's data folder when the setting is empty.
QString ArquivoChave();

// Protects a password for storage at `local`; an empty password stays
// empty. Creates the key file (mode 0600) when it does not exist yet; an
// existing key file that cannot be read is never replaced (throws EErro).
QString ProtegeSenha(const QString &clara, const TLocalSenha &local);

// The clear password of a value stored at `local`. A value without a
// protection prefix is a password saved before protection existed and
// comes back unchanged. Throws EErro when the key file is missing,
// unreadable or open to others, when the value does not authenticate under
// the key and its place, and for a value of the older unbound form (see
// ReprotegeSenha).
QString AbreSenha(const QString &protegida, const TLocalSenha &local);

// True for a well-formed protected value of the current form.
bool SenhaProtegida(const QString &valor);

// Values protected before they were bound to their place ("k1:") are read
// only here, when their own record is saved: the result is the same
// password protected for `local`.
bool SenhaFormaAntiga(const QString &valor);
QString ReprotegeSenha(const QString &antiga, const TLocalSenha &local);
