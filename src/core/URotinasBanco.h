#pragma once
// Database side of the shared routines: next key, statements whose failure
// the caller tolerates, existence checks, counts and the remembered sort
// column of a screen. All run on the one connection.

#include <QString>

// Largest key plus one over every row of the table (also rows the login's tie
// hides), drawn by the server under a transaction-scoped advisory lock on the
// table: call it inside the inserting transaction (BeforePost runs in one) so
// two workstations never draw the same key. Outside a transaction the lock
// would end before the insert, so it is refused (EErro). Raises on any error,
// also for a read-only login, which may not hold the key locks.
int ProximoCodigo(const QString &Tabela, const QString &Coluna);
// The next item number within one parent row (the items of an order, the
// firms of a product): ProximoCodigo's lock for the table, the parent bound.
int ProximoItem(const QString &Tabela, const QString &Coluna, const QString &ColunaPai, int Pai);
// The key a new row shows while it is typed (no lock; the post draws again);
// 0 when it cannot be read.
int ProximoCodigoPrevisto(const QString &Tabela, const QString &Coluna);

// Runs one statement that returns no rows. A failure does not stop the caller
// (the upgrade replays statements that already took effect) but is logged
// with the server's text, and the result says whether it worked.
bool ExecutaSQL(const QString &Comando);

bool ExisteTabela(const QString &Tabela);
bool ExisteCampo(const QString &Tabela, const QString &Coluna);
int ContaRegistros(const QString &Tabela);
int TamanhoBase();  // kilobytes
bool CriaChaveEstrangeira(const QString &Tabela, const QString &Coluna, const QString &TabelaReferencia,
                          const QString &NomeChave = QString());
// The network logins' domain, the setting "Dominio" (empty when unset).
QString DominioPadrao();

class TDataSet;
class QObject;
// Open the dataset; on an error close it and show the error's own text.
// True when it is open.
bool AbreQuery(TDataSet &Consulta);
bool AbreProcedure(TDataSet &Procedimento);
// Closes every open dataset that the data module or window owns, from its
// destroy event.
void FechaDataSets(QObject *Componente);

QString LeIndiceTela(int CdUsuario, const QString &NomeTela);
void GravaIndiceTela(int CdUsuario, const QString &NomeTela, const QString &CampoChave, const QString &ColunaOrdem);
