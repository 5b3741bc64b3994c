#include "data/DataSet.h"

#include "data/Conexao.h"
#include "data/Erros.h"
#include "data/Transacao.h"
#include "data/Sql.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

std::function<void()> TDataSet::VerificaGravacao;
std::function<void(TDataSet &)> TDataSet::AtualizaControles;

namespace {

const QString MsgSemEdicao = QStringLiteral("O registro não está em modo de inclusão ou alteração.");
const QString MsgRegistroMudou =
    QStringLiteral("O registro foi excluído ou alterado por outro usuário. Atualize a tela e tente novamente.");

bool Iguais(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() == QMetaType::fromType<Moeda>() || b.metaType() == QMetaType::fromType<Moeda>())
        return Moeda::DeVariant(a) == Moeda::DeVariant(b);
    // QVariant compares real numbers loosely; a changed last digit is a change.
    const auto real = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
    };
    if (real(a) && real(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

// ---------------------------------------------------------------- TField

QVariant TField::Value() const
{
    if (!m_dataSet->TemRegistroAtual())
        return QVariant();
    return m_dataSet->RegistroAtual().value(m_indice);
}

QVariant TField::OldValue() const
{
    const TDataSet &ds = *m_dataSet;
    if (ds.m_estado == TEstadoDataSet::dsEdit)
        return ds.m_original.value(m_indice);
    if (ds.m_estado == TEstadoDataSet::dsInsert)
        return QVariant();
    return Value();
}

bool TField::Modificado() const
{
    return !Iguais(Value(), OldValue());
}

bool TField::IsNull() const
{
    const QVariant v = Value();
    return v.isNull() || !v.isValid();
}

void TField::SetValue(const QVariant &valorEntrada)
{
    TDataSet &ds = *m_dataSet;
    const bool editando = ds.m_estado == TEstadoDataSet::dsEdit || ds.m_estado == TEstadoDataSet::dsInsert;
    if (m_calculado) {
        if (!ds.m_calculando && !editando)
            throw EErro(MsgSemEdicao);
    } else {
        if (!editando)
            throw EErro(MsgSemEdicao);
        if (ReadOnly)
            throw EErro(QStringLiteral("O campo %1 não pode ser alterado.").arg(Rotulo()));
    }
    if (DataInvalida(valorEntrada))
        throw EErro(QStringLiteral("Data inválida em %1: o valor não é nulo nem uma data existente.").arg(Rotulo()));
    QVariant valor = valorEntrada;
    if (m_tipo == TTipoCampo::Numerico && !valor.isNull() && valor.isValid())
        valor = QVariant::fromValue(Moeda::DeVariant(valor));
    else if (m_tipo == TTipoCampo::Texto && VazioComoNulo && valor.metaType().id() == QMetaType::QString
             && valor.toString().isEmpty())
        valor = QVariant();  // an emptied text is stored as NULL, as the data-aware controls did
    ds.RegistroAtual()[m_indice] = valor;
    if (m_calculado && ds.m_calculando)
        return;
    emit ds.CampoMudou(this);
    if (OnChange)
        OnChange(*this);
    ds.CalculaCampos();
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (m_tipo) {
    case TTipoCampo::Numerico:
        return Moeda::DeVariant(v).ParaTexto();
    case TTipoCampo::DataHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TTipoCampo::Data:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        if (v.metaType() == QMetaType::fromType<Moeda>())
            return v.value<Moeda>().ParaTexto();
        return v.toString();
    }
}

int TField::AsInteger() const { return int(AsLargeInt()); }

qlonglong TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParteInteira();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n;
    return qlonglong(v.toDouble());
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    if (v.metaType() == QMetaType::fromType<Moeda>())
        return v.value<Moeda>().ParaDouble();
    return v.toDouble();
}

Moeda TField::AsMoeda() const { return Moeda::DeVariant(Value()); }

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return AsLargeInt() != 0 || v.toBool();
}

QDate TField::AsDate() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet(QObject *dono) : QObject(dono) {}
TDataSet::~TDataSet() = default;

void TDataSet::AddCampoCalculado(const QString &nome, TTipoCampo tipo)
{
    if (Active())
        throw EErro(QStringLiteral("Campos calculados são declarados antes de abrir o conjunto de dados."));
    m_calculadosDeclarados.emplace_back(nome, tipo);
}

TField *TDataSet::FindField(const QString &nome)
{
    for (auto &c : m_campos)
        if (c->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TField &TDataSet::FieldByName(const QString &nome)
{
    if (TField *c = FindField(nome))
        return *c;
    throw EErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

bool TDataSet::TemRegistroAtual() const
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return true;
    return m_atual >= 0 && m_atual < m_linhas.size();
}

TDataSet::Registro &TDataSet::RegistroAtual()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return m_edicao;
    return m_linhas[m_atual];
}

const TDataSet::Registro &TDataSet::RegistroAtual() const
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return m_edicao;
    return m_linhas[m_atual];
}

QVariant TDataSet::ValorNaLinha(int linha, int campo) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return QVariant();
    return m_linhas[linha].value(campo);
}

void TDataSet::MudaEstado(TEstadoDataSet e)
{
    if (m_estado == e)
        return;
    m_estado = e;
    emit EstadoMudou();
}

void TDataSet::CalculaCampos()
{
    if (m_calculando || !OnCalcFields || m_qtCamposDados == FieldCount() || !TemRegistroAtual())
        return;
    m_calculando = true;
    Registro &r = RegistroAtual();
    const Registro antes = r;
    for (int i = m_qtCamposDados; i < r.size(); ++i)
        r[i] = QVariant();
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_calculando = false;
        throw;
    }
    m_calculando = false;
    // Controls bound to a calculated field (a code's description) show the
    // new value at once.
    QVector<TField *> mudaram;
    for (int i = m_qtCamposDados; i < r.size() && i < antes.size(); ++i)
        if (r[i] != antes[i])
            mudaram << m_campos[size_t(i)].get();
    for (TField *f : std::as_const(mudaram))
        emit CampoMudou(f);
}

void TDataSet::Rola()
{
    CalculaCampos();
    emit RegistroMudou();
    Dispara(AfterScroll);
}

void TDataSet::Open()
{
    if (Active())
        return;
    Dispara(BeforeOpen);
    QStringList nomes;
    QVector<TTipoCampo> tipos;
    QVector<Registro> linhas;
    m_tamanhos.clear();
    Busca(nomes, tipos, linhas);

    // Field objects survive a reopen under the same name, so settings such
    // as DisplayFormat and pointers held by controls stay valid.
    std::vector<std::unique_ptr<TField>> antigos = std::move(m_campos);
    m_campos.clear();
    auto pega = [&](const QString &nome, TTipoCampo tipo, bool calculado) {
        const int indice = int(m_campos.size());
        for (auto &a : antigos) {
            if (a && a->FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                a->m_tipo = tipo;
                a->m_indice = indice;
                a->m_calculado = calculado;
                a->m_tamanho = 0;
                m_campos.push_back(std::move(a));
                return;
            }
        }
        m_campos.push_back(std::unique_ptr<TField>(new TField(this, nome, tipo, indice, calculado)));
    };
    for (int i = 0; i < nomes.size(); ++i) {
        pega(nomes[i], tipos[i], false);
        m_campos.back()->m_tamanho = m_tamanhos.value(nomes[i].toLower());
    }
    m_qtCamposDados = int(m_campos.size());
    for (const auto &[nome, tipo] : m_calculadosDeclarados)
        pega(nome, tipo, true);
    // Fields of a previous statement that are gone stay allocated (controls may
    // still point at them) but are no longer found by name.
    static thread_local std::vector<std::unique_ptr<TField>> orfaos;
    for (auto &a : antigos)
        if (a) orfaos.push_back(std::move(a));

    const int total = FieldCount();
    for (Registro &r : linhas)
        r.resize(total);
    m_linhas = std::move(linhas);
    MudaEstado(TEstadoDataSet::dsBrowse);
    if (OnCalcFields && total > m_qtCamposDados) {
        for (m_atual = 0; m_atual < m_linhas.size(); ++m_atual)
            CalculaCampos();
    }
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    Dispara(AfterOpen);
    emit DadosMudaram();
    Rola();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Dispara(BeforeClose);
    m_linhas.clear();
    m_edicao.clear();
    m_original.clear();
    m_atual = -1;
    m_eof = m_bof = true;
    MudaEstado(TEstadoDataSet::dsInactive);
    Dispara(AfterClose);
    emit DadosMudaram();
}

void TDataSet::Refresh()
{
    if (!Active())
        return Open();
    CheckBrowseMode();
    const QStringList chave = CamposChaveAtuais();
    QVariantList valores;
    for (const QString &c : chave)
        valores << FieldByName(c).Value();
    const int recno = RecNo();
    Close();
    Open();
    if (chave.isEmpty() || !Locate(chave.join(';'), valores))
        SetRecNo(std::min(recno, RecordCount()));
}

void TDataSet::CheckBrowseMode()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        Post();
    else if (!Active())
        throw EErro(QStringLiteral("O conjunto de dados não está aberto."));
}

void TDataSet::First()
{
    CheckBrowseMode();
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    Rola();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    m_atual = int(m_linhas.size()) - 1;
    m_eof = true;
    m_bof = m_linhas.isEmpty();
    Rola();
}

void TDataSet::Next()
{
    CheckBrowseMode();
    if (m_atual + 1 < m_linhas.size()) {
        ++m_atual;
        m_bof = m_eof = false;
        Rola();
    } else {
        m_eof = true;
    }
}

void TDataSet::Prior()
{
    CheckBrowseMode();
    if (m_atual > 0) {
        --m_atual;
        m_bof = m_eof = false;
        Rola();
    } else {
        m_bof = true;
    }
}

void TDataSet::SetRecNo(int n)
{
    CheckBrowseMode();
    if (m_linhas.isEmpty())
        return;
    m_atual = std::clamp(n, 1, int(m_linhas.size())) - 1;
    m_bof = m_eof = false;
    Rola();
}

bool TDataSet::Locate(const QString &campos, const QVariantList &valores, bool ignoraCaixa, bool parcial)
{
    CheckBrowseMode();
    const QStringList nomes = campos.split(';', Qt::SkipEmptyParts);
    if (nomes.size() != valores.size())
        throw EErro(QStringLiteral("Locate: número de campos e valores diferentes."));
    QVector<int> indices;
    for (const QString &n : nomes)
        indices << FieldByName(n.trimmed()).Indice();
    const Qt::CaseSensitivity cs = ignoraCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int linha = 0; linha < m_linhas.size(); ++linha) {
        bool ok = true;
        for (int k = 0; k < indices.size() && ok; ++k) {
            const QVariant &v = m_linhas[linha][indices[k]];
            const QVariant &alvo = valores[k];
            const TTipoCampo tipo = m_campos[indices[k]]->Tipo();
            if (v.isNull() || alvo.isNull()) {
                ok = v.isNull() == alvo.isNull();
            } else if (tipo == TTipoCampo::Texto) {
                ok = parcial ? v.toString().startsWith(alvo.toString(), cs)
                             : v.toString().compare(alvo.toString(), cs) == 0;
            } else if (tipo == TTipoCampo::Numerico) {
                ok = Moeda::DeVariant(v) == Moeda::DeVariant(alvo);
            } else if (CampoInteiro(tipo)) {
                ok = v.toLongLong() == alvo.toLongLong();
            } else {
                ok = Iguais(v, alvo);
            }
        }
        if (ok) {
            m_atual = linha;
            m_bof = m_eof = false;
            Rola();
            return true;
        }
    }
    return false;
}

void TDataSet::Insert()
{
    Insere(false);
}

void TDataSet::Insere(bool noFim)
{
    CheckBrowseMode();
    Dispara(BeforeInsert);
    m_edicao = Registro(FieldCount());
    m_original = m_edicao;
    // Placed before any event runs, so what follows the dataset sees the new
    // row where it will stand.
    m_posInsercao = noFim ? int(m_linhas.size()) : (m_atual < 0 ? 0 : m_atual);
    MudaEstado(TEstadoDataSet::dsInsert);
    Dispara(OnNewRecord);
    CalculaCampos();
    emit RegistroMudou();
    Dispara(AfterInsert);
}

int TDataSet::PosicaoInsercao() const
{
    return m_estado == TEstadoDataSet::dsInsert ? std::clamp(m_posInsercao, 0, int(m_linhas.size())) : -1;
}

void TDataSet::Append()
{
    Insere(true);
}

void TDataSet::Edit()
{
    if (m_estado == TEstadoDataSet::dsEdit || m_estado == TEstadoDataSet::dsInsert)
        return;
    CheckBrowseMode();
    if (m_linhas.isEmpty())
        return Insert();
    Dispara(BeforeEdit);
    m_original = m_linhas[m_atual];
    m_edicao = m_original;
    MudaEstado(TEstadoDataSet::dsEdit);
    Dispara(AfterEdit);
}

void TDataSet::ValidaObrigatorios()
{
    for (auto &c : m_campos) {
        if (c->Required && !c->Calculado() && c->IsNull())
            throw EErroValidacao(c->FieldName(), QStringLiteral("%1 não informado(a) !").arg(c->Rotulo()));
    }
}

void TDataSet::Post()
{
    if (m_estado != TEstadoDataSet::dsEdit && m_estado != TEstadoDataSet::dsInsert)
        throw EErro(MsgSemEdicao);
    if (AtualizaControles)
        AtualizaControles(*this);
    if (VerificaGravacao)
        VerificaGravacao();
    // BeforePost may draw a key (ProximoCodigo); the draw's lock and the
    // write belong to one transaction. On any error the edit buffer stays, so
    // nothing typed is lost.
    Registro registro;
    try {
        TTransacao transacao(Conexao);
        Dispara(BeforePost);
        ValidaObrigatorios();
        registro = m_edicao;
        if (m_estado == TEstadoDataSet::dsInsert)
            GravaInsercao(registro);
        else
            GravaAlteracao(m_original, registro);
        transacao.Confirma();
    } catch (const EErroBanco &e) {
        // The transaction (or its savepoint) is undone by now, so the
        // catalogue can be read.
        TraduzRecusa(e, false);
        throw;
    }

    if (m_estado == TEstadoDataSet::dsInsert) {
        const int pos = std::clamp(m_posInsercao, 0, int(m_linhas.size()));
        m_linhas.insert(pos, registro);
        m_atual = pos;
    } else {
        m_linhas[m_atual] = registro;
    }
    m_edicao.clear();
    m_original.clear();
    m_bof = m_eof = false;
    MudaEstado(TEstadoDataSet::dsBrowse);
    CalculaCampos();
    emit DadosMudaram();
    emit RegistroMudou();
    Dispara(AfterPost);
}

const QString TDataSet::MsgDependentes =
    QStringLiteral("Para que a exclusão do registro em questão seja feita com sucesso, os itens relacionados em %1 "
                   "devem ser eliminados.");

void TDataSet::TraduzRecusa(const EErroBanco &e, bool exclusao)
{
    const QString estado = e.CodigoEstado();
    if (Rotulos.isEmpty() || (estado != QLatin1String("23505") && estado != QLatin1String("23503") &&
                              estado != QLatin1String("23502")))
        return;
    // The server quotes the names it speaks of: constraint, table, column.
    static const QRegularExpression aspas(QStringLiteral("\"([^\"]+)\""));
    QStringList nomes;
    for (auto it = aspas.globalMatch(e.Mensagem()); it.hasNext();)
        nomes << it.next().captured(1);
    const auto campo = [this](const QString &nome) -> TField * {
        TField *f = FindField(nome);
        return f && Rotulos.contains(f->FieldName().toLower()) ? f : nullptr;
    };
    const auto rotulo = [this](const TField *f) { return Rotulos.value(f->FieldName().toLower()); };
    if (estado == QLatin1String("23502")) {
        for (const QString &n : std::as_const(nomes))
            if (TField *f = campo(n))
                throw EErroValidacao(f->FieldName(), QStringLiteral("%1 não informado(a) !").arg(rotulo(f)));
        return;
    }
    for (const QString &n : std::as_const(nomes)) {
        QSqlQuery q;
        try {
            q = Executa(QStringLiteral("SELECT c.conrelid::regclass::text, a.attname FROM pg_constraint c"
                                       " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = ANY(c.conkey)"
                                       " WHERE c.conname = :n ORDER BY array_position(c.conkey, a.attnum)"),
                        {{QStringLiteral("n"), n}}, Conexao);
        } catch (const EErro &) {
            return;
        }
        QString tabela;
        QStringList colunas;
        while (q.next()) {
            tabela = q.value(0).toString();
            colunas << q.value(1).toString();
        }
        if (colunas.isEmpty())
            continue;
        if (exclusao) {
            if (estado == QLatin1String("23503"))
                throw EErro(MsgDependentes.arg(tabela));
            return;
        }
        // The caption of the key's first column the window shows; a key
        // over a column it does not show names the first one it does.
        for (const QString &c : std::as_const(colunas))
            if (TField *f = campo(c))
                throw EErroValidacao(f->FieldName(), (estado == QLatin1String("23505")
                                                          ? QStringLiteral("%1 já cadastrado(a) !")
                                                          : QStringLiteral("%1 não cadastrado(a) !"))
                                                         .arg(rotulo(f)));
        return;
    }
}

void TDataSet::Cancel()
{
    if (m_estado != TEstadoDataSet::dsEdit && m_estado != TEstadoDataSet::dsInsert)
        return;
    Dispara(BeforeCancel);
    m_edicao.clear();
    m_original.clear();
    MudaEstado(TEstadoDataSet::dsBrowse);
    if (m_atual >= m_linhas.size())
        m_atual = int(m_linhas.size()) - 1;
    emit RegistroMudou();
    Dispara(AfterCancel);
}

void TDataSet::Delete()
{
    if (m_estado == TEstadoDataSet::dsInsert)
        return Cancel();
    if (m_estado == TEstadoDataSet::dsEdit)
        Cancel();
    if (!Active() || m_linhas.isEmpty())
        throw EErro(QStringLiteral("Não existem registros p/ Exclusão !"));
    if (VerificaGravacao)
        VerificaGravacao();
    try {
        TTransacao transacao(Conexao);
        Dispara(BeforeDelete);
        GravaExclusao(m_linhas[m_atual]);
        transacao.Confirma();
    } catch (const EErroBanco &e) {
        TraduzRecusa(e, true);
        throw;
    }
    m_linhas.removeAt(m_atual);
    if (m_atual >= m_linhas.size())
        m_atual = int(m_linhas.size()) - 1;
    m_eof = m_linhas.isEmpty();
    m_bof = m_linhas.isEmpty();
    emit DadosMudaram();
    Dispara(AfterDelete);
    Rola();
}

void TDataSet::GravaInsercao(Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

void TDataSet::GravaAlteracao(const Registro &, Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

void TDataSet::GravaExclusao(const Registro &)
{
    throw EErro(QStringLiteral("Este conjunto de dados é somente leitura."));
}

TTipoCampo TDataSet::TipoCampoDoBanco(int oid, QMetaType tipoQt, int casasDecimais)
{
    if (oid == 1700 && casasDecimais > Moeda::Casas)
        return TTipoCampo::Real;
    switch (oid) {
    case 16: return TTipoCampo::Logico;
    case 21: return TTipoCampo::InteiroCurto;
    case 20: case 23: case 26: return TTipoCampo::Inteiro;
    case 700: case 701: return TTipoCampo::Real;
    case 790: case 1700: return TTipoCampo::Numerico;
    case 18: case 19: case 25: case 1042: case 1043: return TTipoCampo::Texto;
    case 1082: return TTipoCampo::Data;
    case 1083: case 1266: return TTipoCampo::Hora;
    case 1114: case 1184: return TTipoCampo::DataHora;
    case 17: return TTipoCampo::Binario;
    default: break;
    }
    switch (tipoQt.id()) {
    case QMetaType::Bool: return TTipoCampo::Logico;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return TTipoCampo::Inteiro;
    case QMetaType::Double: return TTipoCampo::Real;
    case QMetaType::QString: return TTipoCampo::Texto;
    case QMetaType::QDate: return TTipoCampo::Data;
    case QMetaType::QTime: return TTipoCampo::Hora;
    case QMetaType::QDateTime: return TTipoCampo::DataHora;
    case QMetaType::QByteArray: return TTipoCampo::Binario;
    default: return TTipoCampo::Desconhecido;
    }
}

QVariant TDataSet::ValorCampoDoBanco(const QVariant &bruto, TTipoCampo tipo)
{
    if (bruto.isNull())
        return QVariant();
    if (tipo == TTipoCampo::Numerico)
        return QVariant::fromValue(Moeda::DeVariant(bruto));
    if (tipo == TTipoCampo::Real && bruto.metaType().id() == QMetaType::QString)
        return bruto.toString().toDouble();  // NUMERIC read as exact text
    return bruto;
}

// ---------------------------------------------------------------- catalogue

namespace {
QMutex g_mutexCatalogo;
QHash<QString, QSet<QString>> g_colunas;
QHash<QString, QStringList> g_chaves;
QHash<QString, QStringList> g_legiveis;

QString ChaveCatalogo(const QString &tabela, TConexao &c)
{
    QSqlDatabase db = c.Banco();
    return db.hostName() + '|' + QString::number(db.port()) + '|' + db.databaseName() + '|' + tabela.toLower();
}

// One catalogue read per server, database and table: `le` runs on a miss and
// its answer is kept unless it is empty and `guardaVazio` is off (a table not
// created yet is read again).
template <typename T>
T DoCatalogo(QHash<QString, T> &cache, const QString &chave, bool guardaVazio, const std::function<T()> &le)
{
    {
        QMutexLocker l(&g_mutexCatalogo);
        auto it = cache.constFind(chave);
        if (it != cache.constEnd())
            return *it;
    }
    T valor = le();
    if (guardaVazio || !valor.isEmpty()) {
        QMutexLocker l(&g_mutexCatalogo);
        cache.insert(chave, valor);
    }
    return valor;
}
} // namespace

QSet<QString> ColunasDaTabela(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    return DoCatalogo<QSet<QString>>(g_colunas, ChaveCatalogo(tabela, c), false, [&] {
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(attname) FROM pg_attribute "
            "WHERE attrelid = to_regclass(lower(:tabela)) AND attnum > 0 AND NOT attisdropped"
            " AND attgenerated = ''"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QSet<QString> colunas;
        while (q.next())
            colunas.insert(q.value(0).toString());
        return colunas;
    });
}

QStringList ChavePrimaria(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    return DoCatalogo<QStringList>(g_chaves, ChaveCatalogo(tabela, c), false, [&] {
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(a.attname) FROM pg_index i "
            "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
            "WHERE i.indrelid = to_regclass(lower(:tabela)) AND i.indisprimary "
            "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QStringList campos;
        while (q.next())
            campos << q.value(0).toString();
        return campos;
    });
}

QStringList ColunasLegiveis(const QString &tabela, TConexao *conexao)
{
    TConexao &c = conexao ? *conexao : ConexaoAtual();
    // Rights are the login's: the same table reads differently for another.
    return DoCatalogo<QStringList>(g_legiveis, ChaveCatalogo(tabela, c) + '|' + c.Banco().userName(), true, [&] {
        QSqlQuery q = Executa(QStringLiteral(
            "SELECT lower(attname), has_column_privilege(attrelid, attnum, 'SELECT') FROM pg_attribute "
            "WHERE attrelid = to_regclass(lower(:tabela)) AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
            {{QStringLiteral("tabela"), tabela}}, &c);
        QStringList legiveis;
        bool todas = true;
        while (q.next()) {
            if (q.value(1).toBool())
                legiveis << q.value(0).toString();
            else
                todas = false;
        }
        return todas ? QStringList() : legiveis;
    });
}

void EsqueceCatalogo()
{
    QMutexLocker l(&g_mutexCatalogo);
    g_colunas.clear();
    g_chaves.clear();
    g_legiveis.clear();
}

// ---------------------------------------------------------------- TQuery

void TQuery::SetParam(const QString &nome, const QVariant &valor)
{
    TParametros novos;
    for (const auto &[n, v] : m_parametros.Itens())
        if (n.compare(nome, Qt::CaseInsensitive) != 0)
            novos.Adiciona(n, v);
    novos.Adiciona(nome, valor);
    m_parametros = novos;
}

QVariant TQuery::Param(const QString &nome) const
{
    for (const auto &[n, v] : m_parametros.Itens())
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return QVariant();
}

int TQuery::ExecSQL()
{
    QSqlQuery q = Executa(TextoSQL(), m_parametros, Conexao);
    return q.numRowsAffected();
}

void TQuery::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    QSqlQuery q = Executa(TextoSQL(), m_parametros, Conexao);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        nomes << rec.fieldName(i);
        tipos << TipoCampoDoBanco(rec.field(i).typeID(), rec.field(i).metaType(), rec.field(i).precision());
        if (rec.field(i).metaType().id() == QMetaType::QString && rec.field(i).length() > 0)
            m_tamanhos.insert(rec.fieldName(i).toLower(), rec.field(i).length());
    }
    if (q.size() > 0)
        linhas.reserve(q.size());
    while (q.next()) {
        Registro r(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            r[i] = ValorCampoDoBanco(q.value(i), tipos[i]);
        linhas.push_back(std::move(r));
    }
}

QStringList TQuery::ChaveTabela()
{
    if (!KeyFields.isEmpty())
        return KeyFields;
    return ChavePrimaria(ExigeIdentificador(UpdateTable), Conexao);
}

QSet<QString> TQuery::ColunasTabela()
{
    const QSet<QString> c = ColunasDaTabela(ExigeIdentificador(UpdateTable), Conexao);
    if (c.isEmpty())
        throw EErro(QStringLiteral("Tabela %1 não encontrada.").arg(UpdateTable));
    return c;
}

QStringList TQuery::CamposChaveAtuais()
{
    if (UpdateTable.isEmpty())
        return {};
    return ChaveTabela();
}

// The written row comes back with the dataset's own columns only: a login
// may write a table whose other columns (stored passwords) it may not read.
static QString ColunasDevolvidas(const std::vector<std::unique_ptr<TField>> &campos, int quantidade,
                                 const QSet<QString> &colunas)
{
    QStringList r;
    for (int i = 0; i < quantidade; ++i) {
        const QString nome = campos[size_t(i)]->FieldName().toLower();
        if (colunas.contains(nome) && IdentificadorValido(nome) && !r.contains(nome))
            r << nome;
    }
    return r.isEmpty() ? QStringLiteral("1") : r.join(QStringLiteral(", "));
}

void TQuery::GravaInsercao(Registro &registro)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaInsercao(registro);
    const QSet<QString> colunas = ColunasTabela();
    QStringList nomes, marcas;
    TParametros p;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const TField &f = *Fields()[i];
        const QString nome = f.FieldName().toLower();
        if (!colunas.contains(nome) || registro[i].isNull() || !IdentificadorValido(nome))
            continue;
        nomes << nome;
        marcas << QStringLiteral(":v%1").arg(i);
        p.Adiciona(QStringLiteral("v%1").arg(i), registro[i]);
    }
    const QString sql = nomes.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(UpdateTable, ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(UpdateTable, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")),
                   ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas));
    QSqlQuery q = Executa(sql, p, Conexao);
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < QuantidadeCamposDados(); ++i) {
            const int k = rec.indexOf(Fields()[i]->FieldName().toLower());
            if (k >= 0)
                registro[i] = ValorCampoDoBanco(q.value(k), Fields()[i]->Tipo());
        }
    }
}

QString TQuery::CondicaoChave(const QStringList &chave, const Registro &registro, TParametros &p)
{
    QStringList onde;
    for (int k = 0; k < chave.size(); ++k) {
        onde << QStringLiteral("%1 = :k%2").arg(chave[k]).arg(k);
        p.Adiciona(QStringLiteral("k%1").arg(k), registro[FieldByName(chave[k]).Indice()]);
    }
    return onde.join(QStringLiteral(" AND "));
}

void TQuery::ConfereRegistro(const QStringList &chave, const Registro &antigo, const QList<int> &campos)
{
    // The values are read back the way the row was read at first, so the
    // comparison is exact whatever the column holds (NULL, amounts, real
    // numbers, times): what the user saw is what is compared.
    TParametros p;
    const QString onde = CondicaoChave(chave, antigo, p);
    QStringList colunas;
    for (int i : campos)
        colunas << Fields()[i]->FieldName().toLower();
    QSqlQuery q = Executa(QStringLiteral("SELECT %1 FROM %2 WHERE %3 FOR UPDATE")
                              .arg(colunas.isEmpty() ? QStringLiteral("1") : colunas.join(QStringLiteral(", ")),
                                   UpdateTable, onde),
                          p, Conexao);
    int linhas = 0;
    bool igual = true;
    while (q.next()) {
        ++linhas;
        for (int k = 0; k < campos.size(); ++k) {
            const TField &f = *Fields()[campos[k]];
            if (!Iguais(ValorCampoDoBanco(q.value(k), f.Tipo()), antigo[campos[k]]))
                igual = false;
        }
    }
    if (linhas != 1 || !igual)
        throw EErroRegistroAlterado(MsgRegistroMudou);
}

void TQuery::GravaAlteracao(const Registro &antigo, Registro &novo)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaAlteracao(antigo, novo);
    const QSet<QString> colunas = ColunasTabela();
    const QStringList chave = ChaveTabela();
    if (chave.isEmpty())
        throw EErro(QStringLiteral("A tabela %1 não tem chave primária: alteração recusada.").arg(UpdateTable));
    QStringList sets;
    QList<int> alterados;
    TParametros p;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const QString nome = Fields()[i]->FieldName().toLower();
        if (!colunas.contains(nome) || !IdentificadorValido(nome) || Iguais(antigo[i], novo[i]))
            continue;
        sets << QStringLiteral("%1 = :v%2").arg(nome).arg(i);
        p.Adiciona(QStringLiteral("v%1").arg(i), novo[i]);
        alterados << i;
    }
    if (sets.isEmpty())
        return;
    // Only a row still as it was read is written: another user's change to
    // these columns is never overwritten unseen.
    ConfereRegistro(chave, antigo, alterados);
    const QString onde = CondicaoChave(chave, antigo, p);
    QSqlQuery q = Executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                              .arg(UpdateTable, sets.join(QStringLiteral(", ")), onde, ColunasDevolvidas(Fields(), QuantidadeCamposDados(), colunas)),
                          p, Conexao);
    if (!q.next())
        throw EErroRegistroAlterado(MsgRegistroMudou);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const int k = rec.indexOf(Fields()[i]->FieldName().toLower());
        if (k >= 0)
            novo[i] = ValorCampoDoBanco(q.value(k), Fields()[i]->Tipo());
    }
}

void TQuery::GravaExclusao(const Registro &registro)
{
    if (UpdateTable.isEmpty())
        return TDataSet::GravaExclusao(registro);
    const QStringList chave = ChaveTabela();
    if (chave.isEmpty())
        throw EErro(QStringLiteral("A tabela %1 não tem chave primária: exclusão recusada.").arg(UpdateTable));
    // A row another user changed since it was read is not deleted unseen.
    const QSet<QString> colunas = ColunasTabela();
    QList<int> lidos;
    for (int i = 0; i < QuantidadeCamposDados(); ++i) {
        const QString nome = Fields()[i]->FieldName().toLower();
        if (colunas.contains(nome) && IdentificadorValido(nome))
            lidos << i;
    }
    ConfereRegistro(chave, registro, lidos);
    TParametros p;
    const QString onde = CondicaoChave(chave, registro, p);
    QSqlQuery q = Executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(UpdateTable, onde), p, Conexao);
    if (q.numRowsAffected() != 1)
        throw EErroRegistroAlterado(MsgRegistroMudou);
}

// ---------------------------------------------------------------- TTabela

QString TTabela::TextoSQL() const
{
    // Columns the login may not read (stored passwords) are left out rather
    // than failing the whole read.
    QStringList colunas = ColunasLegiveis(ExigeIdentificador(TableName), Conexao);
    for (const QString &c : colunas)
        ExigeIdentificador(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", ")), TableName);
    if (!Filter.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Filter;
    QStringList ordem;
    for (const QString &parte : IndexFieldNames.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        QStringList palavras = parte.simplified().split(' ');
        if (palavras.isEmpty() || palavras.size() > 2 || !IdentificadorValido(palavras[0]) ||
            (palavras.size() == 2 && palavras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0 &&
             palavras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0))
            throw EErro(QStringLiteral("Ordem inválida: %1").arg(parte));
        ordem << palavras.join(' ');
    }
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    return sql;
}

void TTabela::Busca(QStringList &nomes, QVector<TTipoCampo> &tipos, QVector<Registro> &linhas)
{
    UpdateTable = TableName;
    TQuery::Busca(nomes, tipos, linhas);
}
