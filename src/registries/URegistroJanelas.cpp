#include "URegistroJanelas.h"

#include "UMensagens.h"
#include "URotinas.h"
#include "URotinasBanco.h"
#include "data/Sql.h"
#include "data/Transacao.h"
#include "widgets/CustomDBEdit.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

void ConfereCodigoTexto(TCadPadrao &cad, TCustomDBEdit *edit, const QString &rotulo,
                        std::function<bool(const QString &)> existe)
{
    QPointer<TCadPadrao> janela(&cad);
    edit->OnExit = [janela, edit, rotulo, existe, conferindo = std::make_shared<bool>(false)] {
        if (!janela || *conferindo || QApplication::focusWidget() == janela->btnCancela)
            return;
        const TField *f = edit->Field();
        const QString codigo = f ? f->AsString().trimmed() : QString();
        if (codigo.isEmpty() || existe(codigo))
            return;
        *conferindo = true;
        edit->setFocus();
        MostraMensagem(FormataMsg(MsgNaoCadastrado, {rotulo}), TTipoMensagem::Erro);
        *conferindo = false;
    };
}

int ProximoCodigoPrevisto(const QString &tabela, const QString &coluna)
{
    TTransacao t;
    const int n = ProximoCodigo(tabela, coluna);
    t.Confirma();
    return n;
}

void AbreDetalhe(TDataSet &mestre, const QString &campoMestre, TQuery &tab, const QString &parametro,
                 TModeloGrade &grade, const QString &sqlGrade, const QStringList &chave)
{
    const QString valor = mestre.State() == TEstadoDataSet::dsInsert ? QString()
                                                                     : mestre.FieldByName(campoMestre).AsString();
    tab.Close();
    tab.SetParam(parametro, valor);
    tab.Open();
    TParametros p;
    p.Adiciona(parametro, valor);
    grade.Abre(sqlGrade, chave, {}, p);
}
