#pragma once
// The lines of a sales report read as several statements at once, each over
// a range of order codes, on as many sessions of the same login, all in the
// snapshot of the report's own transaction. A year's statement sends its
// grouped lines through one server process, which merges and sums them
// alone; parts of it are summed side by side, each by its own process.
// Each part's rows are joined to the names and put in order on its own
// thread as soon as it ends; the sorted parts are then merged into the order
// one statement's rows would have. The other sessions are kept between
// reports of one login (see ProcessosGuardados), so only the first report
// pays for opening them.

#include "data/ConsultaLote.h"

#include <functional>

class TConsultaPartes : public TConsultaLote {
public:
    explicit TConsultaPartes(QObject *dono = nullptr) : TConsultaLote(dono) {}

    // The statement of one part: `condicao` keeps the lines of a range of
    // order codes (over P.CdPedido and I.CdPedido). Unset: one statement (SQL).
    std::function<QString(const QString &condicao)> SqlParte;
    // The orders the lines come from, as conditions over Pedidos P, for the
    // ranges' bounds; with their parameters.
    QString Pedidos;
    TParametros ParametrosPedidos;
    // What each part's transaction runs first.
    QStringList AjustesParte;

    // Parts, and the orders (as a sample of the table counts them) below
    // which one statement reads them all: a part costs a session and a
    // round trip or two, which a small set does not repay.
    // 0: by the machine (PartesAUsar); four parts of two workers each take
    // the server's eight, and more measured no faster.
    static int PartesPadrao;
    static int PedidosMinimosPadrao;
    int Partes = PartesPadrao;
    int PedidosMinimos = PedidosMinimosPadrao;
    // The parts a read takes: Partes, or by the machine one a pair of
    // processors (each part is parsed and sorted on threads of its own
    // while the others arrive), four at most.
    int PartesAUsar() const;
    // Parts read by the last opening (1: one statement).
    int PartesLidas() const { return m_partesLidas; }
    // The server processes of the sessions kept for the parts between
    // reports (the login's last report's), open ones only.
    static QList<int> ProcessosGuardados();
    // Run once the snapshot is taken and before the other sessions take it.
    std::function<void()> AntesDasPartes;

    // The condition of the parts' range k of n, over the bounds between them.
    static QString CondicaoParte(const QList<qint64> &limites, int k);
    // Bounds splitting the orders in even parts, empty when they are fewer
    // than the minimum; taken in the snapshot of the session's transaction.
    QList<qint64> Limites(TConexao &c);

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;

private:
    int m_partesLidas = 1;
};

// Other defaults while it lives, the previous ones back at its end: a
// small set read in parts, or a large one in one statement, to compare.
class TPartesPadrao {
public:
    TPartesPadrao(int partes, int pedidosMinimos)
    {
        TConsultaPartes::PartesPadrao = partes;
        TConsultaPartes::PedidosMinimosPadrao = pedidosMinimos;
    }
    ~TPartesPadrao()
    {
        TConsultaPartes::PartesPadrao = m_partes;
        TConsultaPartes::PedidosMinimosPadrao = m_minimos;
    }
    TPartesPadrao(const TPartesPadrao &) = delete;
    TPartesPadrao &operator=(const TPartesPadrao &) = delete;

private:
    const int m_partes = TConsultaPartes::PartesPadrao, m_minimos = TConsultaPartes::PedidosMinimosPadrao;
};
