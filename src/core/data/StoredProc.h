#pragma once
// Calls a database function the way the system calls its stored procedures:
// parameters named "@CdPedido" go to the function's "p_cdpedido" parameter.
// Output parameters are the function's OUT columns (p_name) read back after
// ExecProc; a function that returns rows can be opened as a dataset.

#include "data/DataSet.h"

class TStoredProc : public TDataSet {
    Q_OBJECT
public:
    explicit TStoredProc(QObject *dono = nullptr) : TDataSet(dono) {}

    QString ProcedureName;

    void SetParam(const QString &nome, const QVariant &valor);  // "@CdPedido" or "CdPedido"
    QVariant Param(const QString &nome) const;                  // inputs, or outputs after ExecProc
    void ClearParams() { m_entradas.clear(); m_saidas.clear(); }
    // Runs the function; its first row's columns become output parameters
    // and the first column is Resultado().
    void ExecProc();
    QVariant Resultado() const { return m_resultado; }

    // "@CdPedido" -> "p_cdpedido".
    static QString NomeParametroBanco(const QString &nome);

protected:
    void Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas) override;

private:
    QString Comando(TParametros &p) const;
    std::vector<std::pair<QString, QVariant>> m_entradas;
    std::vector<std::pair<QString, QVariant>> m_saidas;
    QVariant m_resultado;
};
