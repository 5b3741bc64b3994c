/*
 * Re-applies commission percentages to the orders closed in a period, one order at a time. Executa
 * checks the dates, reads the keys of the matching orders, and for each one calls the database
 * function and then rebuilds the installments through one TDMPedidos that serves the whole run.
 * The outcome gathers in a TResultadoComissao, whose Resumo text also goes into the audit row. An
 * error in an order ends the loop, but the audit step still follows.
 */
#include "admin/UAtualizaComissao.h"

#include "URotinas.h"
#include "data/Erros.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "orders/UDamPedidos.h"
#include "params/UDamParametros.h"

#include <QSqlQuery>
#include <memory>

const QString TAtualizaComissaoPedidos::MsgDataInvalida = QStringLiteral("Data inválida !");

namespace {
// The audit text and the message list keys, not every key of a long run.
QString ListaChaves(const QList<int> &chaves, int maximo = 20)
{
    QStringList t;
    for (int i = 0; i < chaves.size() && i < maximo; ++i)
        t << QString::number(chaves[i]);
    // With 25 keys and the default limit, the first 20 are listed and "..." stands for the other
    // 5.
    if (chaves.size() > maximo)
        t << QStringLiteral("...");
    return t.join(QStringLiteral(", "));
}
} // namespace

QString TResultadoComissao::Resumo() const
{
    QStringList linhas;
    linhas << QStringLiteral("%1 pedido(s) atualizado(s) !").arg(Atualizados);
    linhas << QStringLiteral("Parcelas/comissões regeradas: %1 de %2 pedido(s).").arg(Regerados.size()).arg(Encontrados);
    if (Interrompido()) {
        linhas << QStringLiteral("Interrompido no pedido %1: %2").arg(CdPedidoParada).arg(MotivoParada);
        linhas << QStringLiteral("O pedido %1 ficou como estava.").arg(CdPedidoParada);
        if (!NaoTratados.isEmpty())
            linhas << QStringLiteral("Não tratados (%1): %2").arg(NaoTratados.size()).arg(ListaChaves(NaoTratados));
    }
    return linhas.join(QLatin1Char('\n'));
}

TResultadoComissao TAtualizaComissaoPedidos::Executa(const TFiltroComissao &filtro, QObject *dono)
{
    // An unreadable date used to become day zero and take in every order.
    if (!filtro.DtInicial.isValid())
        throw EErroValidacao(QStringLiteral("DtInicial"), MsgDataInvalida);
    if (!filtro.DtFinal.isValid())
        throw EErroValidacao(QStringLiteral("DtFinal"), MsgDataInvalida);

    const QDateTime inicio(filtro.DtInicial, QTime(0, 0));
    // BETWEEN takes in both ends, so the upper bound has to be the end of the last day; its
    // midnight would drop the orders closed during that day.
    const QDateTime fim = FimDoDia(filtro.DtFinal);
    const int fornecedor = qMax(0, filtro.CdFornecedor);
    const int representante = qMax(0, filtro.CdRepresentante);

    TResultadoComissao r;
    // The keys are collected, and the query is gone with its block, before the first transaction
    // starts, so the updates cannot disturb the list being walked.
    QList<int> pedidos;
    {
        QSqlQuery q = ::Executa(
            QStringLiteral("SELECT CdPedido FROM Pedidos WHERE DtFechamento BETWEEN :DtInicial AND :DtFinal"
                           " AND (:CdFornecedor <= 0 OR CdFornecedor = :CdFornecedor)"
                           " AND (:CdRepresentante <= 0 OR CdRepresentante = :CdRepresentante)"
                           " ORDER BY CdPedido"),
            {{QStringLiteral("DtInicial"), inicio},
             {QStringLiteral("DtFinal"), fim},
             {QStringLiteral("CdFornecedor"), fornecedor},
             {QStringLiteral("CdRepresentante"), representante}});
        while (q.next())
            pedidos << q.value(0).toInt();
    }
    r.Encontrados = int(pedidos.size());

    auto dm = std::make_unique<TDMPedidos>(dono);
    for (int i = 0; i < pedidos.size(); ++i) {
        const int pedido = pedidos[i];
        try {
            // The update and the new installments share this transaction; an exception from either
            // leaves the block before Confirma, so one is not confirmed without the other.
            TTransacao t;
            const int mudou = ValorUnico(
                QStringLiteral("SELECT p_linhasafetadas FROM SPAtualizaComissaoPedidos(p_cdfornecedor => :f,"
                               " p_cdrepresentante => :r, p_dtinicial => :i, p_dtfinal => :d,"
                               " p_linhasafetadas => 0, p_cdpedido => :p)"),
                {{QStringLiteral("f"), fornecedor},
                 {QStringLiteral("r"), representante},
                 {QStringLiteral("i"), inicio},
                 {QStringLiteral("d"), fim},
                 {QStringLiteral("p"), pedido}})
                                  .toInt();
            dm->CdPedidoAtual = pedido;
            // Opened after the update, so the PcComissao tested below is the percentage as it now
            // stands, not the earlier one.
            dm->AbrePedido();
            // Orders left without a commission keep their installments.
            bool regerou = false;
            if (!dm->TabPedidos->IsEmpty()
                && dm->TabPedidos->FieldByName(QStringLiteral("PcComissao")).AsMoeda() > Moeda()) {
                dm->GeraParcelas();
                regerou = true;
            }
            t.Confirma();
            // Counted only after Confirma, so the order that stops the run enters neither
            // Atualizados nor Regerados.
            r.Atualizados += mudou;
            if (regerou)
                r.Regerados << pedido;
        } catch (const std::exception &e) {
            const auto *erro = dynamic_cast<const EErro *>(&e);
            r.CdPedidoParada = pedido;
            r.MotivoParada = erro ? erro->Mensagem() : QString::fromUtf8(e.what());
            // If the second of five orders fails, i is 1 and the last three keys go here; a
            // failure at the last order gives an empty list.
            r.NaoTratados = pedidos.mid(i + 1);
            break;
        }
        if (Progresso)
            Progresso(i + 1, int(pedidos.size()));
    }
    dm.reset();

    // Reached after a full run, a stopped one or one that found no orders; the summary's line
    // breaks become blanks so the audit text stays on one line.
    if (DMParametros)
        DMParametros->GravarAuditoria(
            QStringLiteral("Pedidos"), QStringLiteral("Comissoes"), QStringLiteral("A"),
            QStringLiteral("Atualização de comissões dos pedidos de %1 a %2; Representada: %3; Vendedor: %4. ")
                    .arg(filtro.DtInicial.toString(QStringLiteral("dd/MM/yyyy")),
                         filtro.DtFinal.toString(QStringLiteral("dd/MM/yyyy")),
                         fornecedor > 0 ? QString::number(fornecedor) : QStringLiteral("Todas"),
                         representante > 0 ? QString::number(representante) : QStringLiteral("Todos"))
                + QString(r.Resumo()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return r;
}
