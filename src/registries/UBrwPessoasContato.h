#pragma once
// The contact persons of one party (client "C", represented firm "F", sales
// agent "R" or carrier "T"), listed to pick one (its key, name and e-mail)
// and to add, alter or delete them through the contact window.

#include <QChar>
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class TCadPessoasContato;
class TDBGrid;
class TModeloGrade;

class TBrwPessoasContato : public QDialog {
    Q_OBJECT
public:
    explicit TBrwPessoasContato(QWidget *dono = nullptr);

    bool InAlterar = false;
    QChar Origem = QLatin1Char(' ');
    int Codigo = 0;
    // The picked contact; empty until a pick.
    int CdPessoa = 0;
    QString DsPessoa, DsEmail;

    // 1 when picked. Without a party (Origem " " or Codigo below 1) it
    // answers 1 at once, with nothing picked, and shows nothing.
    int Executa(bool InAlterar, QChar Origem, int Codigo);

    TDBGrid *DBGrid1;
    TModeloGrade *vwPessoas;
    QPushButton *btnIncluir, *btnAlterar, *btnExcluir, *btnFechar;

    void Escolhe();
    void Incluir();
    void Alterar();
    void Excluir();

private:
    void Atualiza();
    // The key of the current row; 0 (with the refusal shown) on an empty list.
    int PessoaAtual(const QString &recusa);
    // Runs the contact window on the current row, then reopens the list.
    void NaLinha(const QString &recusa, const std::function<void(TCadPessoasContato &)> &acao);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
