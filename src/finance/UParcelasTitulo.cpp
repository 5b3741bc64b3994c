// The installments of a title: further titles pointing to it, generated from
// the plan the clerk typed.

#include "UDamTitulos.h"

#include "URotinas.h"
#include "data/Erros.h"
#include "data/Transacao.h"

#include <QRegularExpression>

QDate TDMTitulos::AvancaVencimento(const QDate &Data, int Intervalo)
{
    // Thirty days mean the same day of the next month, or its last day.
    return Intervalo == 30 ? Data.addMonths(1) : Data.addDays(Intervalo);
}

QDate TDMTitulos::SegundaSeguinte(const QDate &Data)
{
    QDate d = Data;
    if (d.dayOfWeek() == Qt::Saturday)
        d = d.addDays(2);
    if (d.dayOfWeek() == Qt::Sunday)
        d = d.addDays(1);
    return d;
}

QString TDMTitulos::DocumentoBase(const QString &NrDocumento)
{
    // The whole number ("NF-1001" stays "NF-1001"); only an installment
    // ending this system writes ("/2" or "-2/3") is taken off, so a title
    // that is itself an installment numbers its own from its base.
    static const QRegularExpression parcela(QStringLiteral("(-\\d+)?/\\d+$"));
    QString base = NrDocumento.trimmed();
    base.remove(parcela);
    return base.isEmpty() ? NrDocumento.trimmed() : base;
}

namespace {
constexpr qsizetype TamanhoDocumento = 30;  // Titulos.NrDocumento
}

int TDMTitulos::GeraParcelas(const TPlanoParcelas &Plano, Moeda &VlParcela)
{
    VlParcela = Moeda(0);
    if (Plano.Quantidade < 1)
        throw EErroValidacao(QStringLiteral("Quantidade"), QStringLiteral("Informe a Quantidade de Parcelas !"));
    if (Plano.Dia < 1)
        throw EErroValidacao(QStringLiteral("Dia"), QStringLiteral("Informe o Dia para Vencimento !"));
    if (Plano.Sequencia < 1)
        throw EErroValidacao(QStringLiteral("Sequencia"), QStringLiteral("Informe o número da Próxima Sequência !"));
    // A step of zero or less days would put installments on or before the
    // title's own due date.
    if (Plano.Quantidade > 1 && Plano.Intervalo < 1)
        throw EErroValidacao(QStringLiteral("Intervalo"), QStringLiteral("O Intervalo de Dias deve ser maior que zero !"));
    ExigeGravacao();

    AbreTitulo(CdTituloAtual);
    if (TabTitulos->IsEmpty())
        throw EErro(QStringLiteral("Título não cadastrado(a) !"));
    auto t = [this](const char *c) -> TField & { return TabTitulos->FieldByName(QLatin1String(c)); };
    const Moeda total = Arredonda(Plano.Total, 2);
    // A plan with a total changes the title's own amount: the administrator's
    // for an order's title.
    if (total > Moeda(0) && !t("CdPedido").IsNull() && !PodeAlterarValorPedido())
        throw EErroValidacao(QStringLiteral("Total"), MsgValorPedido);
    const QDate vencimento = t("DtVencimento").AsDate();
    QDate corrente(vencimento.year(), vencimento.month(), Plano.Dia);
    if (!vencimento.isValid() || !corrente.isValid())
        throw EErroValidacao(QStringLiteral("Dia"),
                             QStringLiteral("Dia do Vencimento inválido para o mês do título (%1) !")
                                 .arg(vencimento.isValid() ? vencimento.toString(QStringLiteral("MM/yyyy")) : QString()));

    const int n = Plano.Quantidade;
    const QString base = DocumentoBase(t("NrDocumento").AsString());
    // Each installment carries the rounded share; the last one takes what the
    // rounding left, so the plan adds up to its total.
    const Moeda parcela = total > Moeda(0) ? Arredonda(total / Moeda(n), 2) : Arredonda(t("VlTitulo").AsMoeda(), 2);
    const Moeda ultima = total > Moeda(0) ? total - parcela * Moeda(n - 1) : parcela;

    static const char *const copiados[] = {"CdCliente", "CdFornecedor", "DtEmissao", "InPrevisao", "CdTipoCobranca",
                                           "InStatus", "InNatureza", "VlMoraDiaria", "PcMulta", "DtPagamentoApos",
                                           "VlDesconto", "DtPagamentoAte", "InFaturamento", "InDebitoConta",
                                           "InFormaPagamento", "CdObra", "CdRevenda", "CdRepresentante",
                                           "PcComissao", "VlComissao"};
    static const char *const textos[] = {"CdFilial", "CdBanco", "NrConta", "CdClasse", "CdComunicador",
                                         "DsObservacoes"};
    TabParcelas->Close();
    TabParcelas->SetParam(QStringLiteral("CdTituloPai"), CdTituloAtual);
    TabParcelas->Open();
    int geradas = 0;
    {
        TTransacao tr;
        try {
            int seq = Plano.Sequencia;
            for (int i = 1; i < n; ++i, ++seq) {
                corrente = AvancaVencimento(corrente, Plano.Intervalo);
                const QDate dia = Plano.FimDeSemana ? SegundaSeguinte(corrente) : corrente;
                TabParcelas->Append();
                auto p = [this](const char *c) -> TField & { return TabParcelas->FieldByName(QLatin1String(c)); };
                p("CdTituloPai") = CdTituloAtual;
                for (const char *c : copiados)
                    if (!t(c).IsNull())
                        p(c) = t(c).Value();
                for (const char *c : textos)
                    if (!t(c).AsString().trimmed().isEmpty())
                        p(c) = t(c).Value();
                p("DtVencimento") = QDateTime(dia, QTime(0, 0));
                p("DtProrrogacao") = QDateTime(dia, QTime(0, 0));
                const QString sufixo = Plano.NumeroTotal
                                           ? QLatin1Char('-') + QString::number(seq) + QLatin1Char('/') + QString::number(n)
                                           : QLatin1Char('/') + QString::number(seq);
                // The installment always shows; a long number gives way at its end.
                p("NrDocumento") = base.left(std::max<qsizetype>(0, TamanhoDocumento - sufixo.size())) + sufixo;
                const Moeda valor = i == n - 1 ? ultima : parcela;
                p("VlTitulo") = valor.ParaVariant();
                p("VlSaldo") = valor.ParaVariant();
                if (total > Moeda(0))
                    p("VlTotal") = total.ParaVariant();
                else if (!t("VlTotal").IsNull())
                    p("VlTotal") = t("VlTotal").Value();
                TabParcelas->Post();
                ++geradas;
            }
            tr.Confirma();
        } catch (...) {
            if (TabParcelas->State() == TEstadoDataSet::dsInsert)
                TabParcelas->Cancel();
            throw;
        }
    }
    if (total > Moeda(0) && n > 1)
        VlParcela = parcela;
    TabParcelas->Close();
    TabParcelas->Open();
    return geradas;
}
