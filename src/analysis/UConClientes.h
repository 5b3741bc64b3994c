#pragma once
// The mailing list: e-mail recipients (clients and, optionally, their contact
// persons) chosen by client, city, state, region, client type, agent, status
// and person type, built by SPMalaDiretaEmails in the session's own table.
// A double click marks or unmarks a row; "E-mails" puts the marked addresses
// on the clipboard, "Excel" saves the list, "Cadastro" opens the client.

#include "registries/URotClientes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCamposFiltro;
class TDBGrid;
class TModeloGrade;

class TConClientes : public QDialog {
    Q_OBJECT
public:
    explicit TConClientes(QWidget *dono = nullptr);
    ~TConClientes() override;

    TCampoCodigo Cliente, Cidade, Regiao, Grupo, Vendedor;
    QLineEdit *EditCdEstado;
    QComboBox *cbStatusCliente, *cbTipoPessoa;
    QCheckBox *cbxPessoasContato;
    QToolButton *sbAtualizar;
    TDBGrid *DBGrid1;
    TModeloGrade *qClientes;
    QLabel *labelInfo;
    QPushButton *btnEmails, *btnExcel, *btnCadastro, *btnFechar;
    TCamposFiltro *Campos;

    void sbAtualizarClick();
    void DBGrid1DblClick();
    // The marked addresses, each followed by ";".
    QString EmailsMarcados();
    void btnEmailsClick();
    void btnExcelClick();
    void btnCadastroClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Remove();
};
