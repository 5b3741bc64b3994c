#pragma once
// The masked edit every data entry control of the system is built on, the
// link that ties a control to one field of a dataset, and TCustomDBEdit, the
// masked edit bound to a field.
//
// Masks are written in this notation: "999.999.999-99;0; "
// ("0" required digit, "9" optional digit, "L"/"l" letter, "A"/"a" letter or
// digit, "C"/"c" any character, "#" digit or sign, "\" literal next, ">" "<"
// "<>" case; after the first ";" the flag for saving literals, after the
// second the character shown for an empty position).

#include "data/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVector>
#include <bitset>
#include <functional>

class QMenu;

// ---------------------------------------------------------------------------
// Field helpers shared by the bound controls

// The text a field is edited as ("1234,5", "10/03/2024 14:35:20").
QString TextoEdicaoCampo(const TField &Campo);
// Stores a typed text in the field, converted to its type; EErro when the
// text is not a value of that type.
void AtribuiTextoEdicao(TField &Campo, const QString &Texto);
// Whether a typed character can be part of a value of the field.
bool CaractereValidoCampo(const TField &Campo, QChar Caractere);
// Numbers right, everything else left.
Qt::Alignment AlinhamentoCampo(const TField &Campo);
// The field can be written: not read-only, not calculated, on a dataset that writes.
bool CampoPodeModificar(const TField &Campo);

// Dates and times as typed ("dd/mm/yyyy", "hh:mm[:ss]"); EErro with the
// conversion message when the text is not one. A year of one or two digits
// falls in 1951..2050.
QDate TextoParaData(const QString &Texto);
QTime TextoParaHora(const QString &Texto);
QDateTime TextoParaDataHora(const QString &Texto);
// The year window of typed dates: a year not written with four digits below
// 1950 goes up a century, above 2050 down one.
int JanelaAno(int Ano, int DigitosAno);
// Day zero of the date-time values: the date a null or zero value reads as.
inline QDate DataZero() { return QDate(1899, 12, 30); }

// Places the characters of a value in the positions of a mask, literals
// included ("00000000191" with "999.999.999-99;0; " -> "000.000.001-91").
QString FormataTextoMascara(const QString &Mascara, const QString &Texto);

// Enter, Return and Esc belong to the edit controls: they never reach the
// window's default or cancel button. `TeclaDeEdicao` claims them before
// shortcuts see them (ShortcutOverride); `AvancaComEnter` moves the focus to
// the next control on Enter and tells whether it did.
bool TeclaDeEdicao(QEvent *e);
bool AvancaComEnter(QWidget *Controle, QKeyEvent *e);

// ---------------------------------------------------------------------------
// A set of characters; codes above 255 follow the flag AcimaDe255.

struct TConjuntoCaracteres {
    std::bitset<256> Codigos;
    bool AcimaDe255 = false;

    static TConjuntoCaracteres Faixa(char16_t de, char16_t ate, bool acima = false);
    bool Contem(QChar c) const { return c.unicode() > 255 ? AcimaDe255 : Codigos.test(c.unicode()); }
};

// ---------------------------------------------------------------------------
// The masked edit

class TCustomMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomMaskEdit(QWidget *parent = nullptr);

    virtual void SetEditMask(const QString &Mascara);
    const QString &EditMask() const { return m_mascara; }
    bool IsMasked() const { return !m_posicoes.isEmpty(); }
    // The value as the mask keeps it: literals only when the mask saves
    // them, an empty position as a blank; empty when no position is filled.
    QString Text() const;
    // The position after the last filled one of the mask (0 when none is),
    // where typing goes on.
    int FimPreenchido() const;
    // Raises EErro when a required position of the mask is empty.
    void ValidateEdit();

    // The window's exit and enter handlers.
    std::function<void()> OnExit;
    std::function<void()> OnEnter;

protected:
    // The mask with no more positions than `Largura` stored characters (0:
    // all of them), so typing stops where the column ends.
    void DefineMascara(const QString &Mascara, int Largura);
    // The width the windows give the control, widened when the font needs
    // more room for the mask (plus `Extra` pixels for a button inside).
    void DefineLargura(int Pixels, int Extra = 0);
    // Leaving for real: not a pop-up or another window taking the keyboard
    // for a while.
    static bool SaidaReal(const QFocusEvent *e);

private:
    struct Posicao {
        bool literal = false;
        bool obrigatoria = false;
        QChar caractere;
    };
    QString m_mascara;
    int m_largura = 0;
    QVector<Posicao> m_posicoes;
    bool m_salvaLiterais = true;
    QChar m_branco = u'_';

    friend QString FormataTextoMascara(const QString &, const QString &);
    static void Analisa(const QString &mascara, QVector<Posicao> &posicoes, QString &mascaraQt,
                        bool &salvaLiterais, QChar &branco, int largura = 0);
};

// ---------------------------------------------------------------------------
// The link between a control and one field of a dataset

class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject *dono = nullptr);
    ~TFieldDataLink() override;

    void SetDataSource(TDataSet *DataSet);
    TDataSet *DataSource() const { return m_dataSet; }
    void SetFieldName(const QString &Nome);
    const QString &FieldName() const { return m_nomeCampo; }
    // Null without a dataset, with a closed one or when the name is not a field.
    TField *Field() const;

    bool Active() const { return m_dataSet && m_dataSet->Active(); }
    bool Editing() const { return m_editando; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool v);
    bool CanModify() const;

    // Asks the dataset to enter edit state; true when it is editing.
    bool Edit();
    void Modified() { m_modificado = true; }
    bool IsModified() const { return m_modificado; }
    // Shows the field's value again; pending typing is dropped.
    void Reset() { RecordChanged(nullptr); }
    // Writes the pending typing to the field (errors pass on, the typing stays).
    void UpdateRecord();

    // Every control bound to the dataset writes its pending typing; call
    // before posting from a button that does not take the focus.
    static void AtualizaRegistro(TDataSet &DataSet);

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;

private:
    void AtualizaEstado();
    void RecordChanged(TField *campo);

    QPointer<TDataSet> m_dataSet;
    QString m_nomeCampo;
    bool m_readOnly = false;
    bool m_editando = false;
    bool m_modificado = false;
    bool m_atualizando = false;
    QVector<QMetaObject::Connection> m_conexoes;
};

// ---------------------------------------------------------------------------
// The masked edit bound to a field

class TCustomDBEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    using TBeforeUpdateDataEvent = std::function<void(TCustomDBEdit *Sender, TFieldDataLink *FDataLink, QString &Text)>;

    explicit TCustomDBEdit(QWidget *parent = nullptr);

    virtual void SetDataSource(TDataSet *DataSet);
    TDataSet *DataSource() const { return m_dataLink->DataSource(); }
    virtual void SetDataField(const QString &Nome);
    const QString &DataField() const { return m_dataLink->FieldName(); }
    TField *Field() const { return m_dataLink->Field(); }
    // The window's mask: kept over every value shown, the field's value
    // placed in its positions.
    void SetEditMask(const QString &Mascara) override;
    void SetReadOnly(bool v) { m_dataLink->SetReadOnly(v); }
    bool ReadOnly() const { return m_dataLink->ReadOnly(); }
    TFieldDataLink *DataLink() const { return m_dataLink; }

    TBeforeUpdateDataEvent OnBeforeUpdateData;
    // A key press of one of these starts editing.
    TConjuntoCaracteres AllowedChars;

protected:
    virtual QString EditingText();
    virtual QString DisplayText();
    virtual void ApplyMask();
    virtual void ValidateBeforeWrite() {}

    virtual void ShowFieldValue();
    void FollowEditingState();
    virtual void WriteFieldValue();

    // The value to store: Text(), without the empty positions that follow it
    // in the window's mask.
    QString TextoGravado() const;
    // Sets the shown text without marking the link modified.
    void MostraTexto(const QString &Texto);
    void AplicaMascaraInterna(const QString &Mascara, int Largura = 0);
    void AdotaAlinhamento(Qt::Alignment a);
    void SetFocused(bool v);
    bool Focado() const { return m_focado; }
    // Ctrl+Delete: the field to null (the dataset's error when not editing).
    void LimpaCampo();
    // Shows an error the way the window's default handling does.
    void MostraErro(const std::exception &e);

    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

    Qt::Alignment m_alinhamento = Qt::AlignLeft;

private:
    TFieldDataLink *m_dataLink;
    bool m_focado = false;
    bool m_mostrando = false;
    bool m_selecionaNoClique = false;
    QString m_mascaraJanela;
};
