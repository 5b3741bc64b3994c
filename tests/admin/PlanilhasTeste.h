#pragma once
// Sheets for the import tests: .xlsx written with libxlsxwriter and a small
// .xls (BIFF8 inside a compound file) written byte by byte, since no tool on
// the build machine writes the old format.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <xlsxwriter.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

using TLinhasPlanilha = std::vector<QVariantList>;

// QString cells as text, int/double as numbers, QDate as a date shown
// "dd/mm/yyyy", an invalid QVariant as an empty cell. `inline_` writes the
// texts inside the sheet (libxlsxwriter's constant-memory mode) rather than
// in the shared strings.
inline void EscreveXlsx(const QString &caminho, const TLinhasPlanilha &linhas, bool inline_ = false)
{
    const QByteArray nome = QFile::encodeName(caminho);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = inline_ ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(nome.constData(), &opcoes);
    if (!wb)
        throw std::runtime_error("workbook_new");
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Planilha1");
    workbook_add_worksheet(wb, "Outra");
    lxw_format *data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    for (size_t l = 0; l < linhas.size(); ++l) {
        for (int c = 0; c < linhas[l].size(); ++c) {
            const QVariant &v = linhas[l][c];
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(ws, lxw_row_t(l), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            } else if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, lxw_row_t(l), lxw_col_t(c), &dt, data);
            } else {
                worksheet_write_number(ws, lxw_row_t(l), lxw_col_t(c), v.toDouble(), nullptr);
            }
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close");
}

namespace biff {
inline void U16(QByteArray &b, quint16 v)
{
    char s[2];
    qToLittleEndian(v, s);
    b.append(s, 2);
}
inline void U32(QByteArray &b, quint32 v)
{
    char s[4];
    qToLittleEndian(v, s);
    b.append(s, 4);
}
inline void Registro(QByteArray &b, quint16 tipo, const QByteArray &dados)
{
    U16(b, tipo);
    U16(b, quint16(dados.size()));
    b.append(dados);
}
inline QByteArray Bof(quint16 tipo)
{
    QByteArray d;
    U16(d, 0x0600);
    U16(d, tipo);
    U16(d, 0x0DBB);
    U16(d, 0x07CC);
    U32(d, 0);
    U32(d, 0x06);
    return d;
}
} // namespace biff

// Texts (QString) and numbers (int/double) of the first sheet; empty QVariant
// for no cell. The workbook stream is padded past 4096 bytes so that it lives
// in ordinary sectors of the compound file.
inline void EscreveXls(const QString &caminho, const TLinhasPlanilha &linhas)
{
    using namespace biff;
    // Shared strings, each as UTF-16.
    QStringList textos;
    for (const auto &l : linhas)
        for (const QVariant &v : l)
            if (v.typeId() == QMetaType::QString && !textos.contains(v.toString()))
                textos << v.toString();
    QByteArray sst;
    U32(sst, quint32(textos.size()));
    U32(sst, quint32(textos.size()));
    for (const QString &t : textos) {
        U16(sst, quint16(t.size()));
        sst.append(char(1));
        for (const QChar c : t)
            U16(sst, c.unicode());
    }

    QByteArray globais;
    Registro(globais, 0x0809, Bof(0x0005));
    QByteArray cp;
    U16(cp, 1200);
    Registro(globais, 0x0042, cp);
    // Style records: fifteen style formats and one cell format, as every
    // workbook carries them; the cells use format 15 (General).
    for (int i = 0; i < 16; ++i) {
        QByteArray xf;
        U16(xf, 0);                            // font
        U16(xf, 0);                            // number format: General
        U16(xf, i < 15 ? 0xFFF5 : 0x0001);     // style / cell, locked
        U16(xf, 0x0020);
        U32(xf, 0);
        U32(xf, 0);
        U32(xf, 0);
        U16(xf, 0x20C0);
        Registro(globais, 0x00E0, xf);
    }
    QByteArray folhaNome;
    const qsizetype posFolha = globais.size() + 4;  // lbPlyPos, filled below
    U32(folhaNome, 0);
    folhaNome.append(char(0));
    folhaNome.append(char(0));
    folhaNome.append(char(6));
    folhaNome.append(char(0));
    folhaNome.append("Plan01");
    Registro(globais, 0x0085, folhaNome);
    Registro(globais, 0x00FC, sst);
    // Padding: records of the "write access" kind, which readers skip.
    while (globais.size() < 4400)
        Registro(globais, 0x005C, QByteArray(112, ' '));
    Registro(globais, 0x000A, {});

    QByteArray folha;
    Registro(folha, 0x0809, Bof(0x0010));
    QByteArray dim;
    U32(dim, 0);
    U32(dim, quint32(linhas.size()));
    int colunas = 0;
    for (const auto &l : linhas)
        colunas = std::max(colunas, int(l.size()));
    U16(dim, 0);
    U16(dim, quint16(colunas));
    U16(dim, 0);
    Registro(folha, 0x0200, dim);
    for (size_t l = 0; l < linhas.size(); ++l) {
        for (int c = 0; c < linhas[l].size(); ++c) {
            const QVariant &v = linhas[l][c];
            if (!v.isValid())
                continue;
            QByteArray cel;
            U16(cel, quint16(l));
            U16(cel, quint16(c));
            U16(cel, 15);
            if (v.typeId() == QMetaType::QString) {
                U32(cel, quint32(textos.indexOf(v.toString())));
                Registro(folha, 0x00FD, cel);
            } else {
                const double d = v.toDouble();
                char s[8];
                qToLittleEndian(d, s);
                cel.append(s, 8);
                Registro(folha, 0x0203, cel);
            }
        }
    }
    Registro(folha, 0x000A, {});
    qToLittleEndian(quint32(globais.size()), globais.data() + posFolha);
    const QByteArray fluxo = globais + folha;

    // The compound file: header, one FAT sector, one directory sector, then
    // the stream in consecutive sectors.
    const int setores = int((fluxo.size() + 511) / 512);
    QByteArray arq;
    arq.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    arq.append(QByteArray(16, '\0'));
    U16(arq, 0x003E);
    U16(arq, 0x0003);
    U16(arq, 0xFFFE);
    U16(arq, 9);
    U16(arq, 6);
    arq.append(QByteArray(6, '\0'));
    U32(arq, 0);           // directory sectors (v3: 0)
    U32(arq, 1);           // FAT sectors
    U32(arq, 1);           // first directory sector
    U32(arq, 0);
    U32(arq, 4096);        // mini stream cut-off
    U32(arq, 0xFFFFFFFE);  // no mini FAT
    U32(arq, 0);
    U32(arq, 0xFFFFFFFE);  // no DIFAT sectors
    U32(arq, 0);
    U32(arq, 0);           // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        U32(arq, 0xFFFFFFFF);
    // FAT
    QByteArray fat;
    U32(fat, 0xFFFFFFFD);
    U32(fat, 0xFFFFFFFE);
    for (int i = 0; i < setores; ++i)
        U32(fat, i + 1 < setores ? quint32(2 + i + 1) : 0xFFFFFFFE);
    while (fat.size() < 512)
        U32(fat, 0xFFFFFFFF);
    arq.append(fat);
    // Directory
    const auto entrada = [](const QString &nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho) {
        QByteArray e;
        for (const QChar c : nome)
            U16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        U16(e, quint16(nome.isEmpty() ? 0 : (nome.size() + 1) * 2));
        e.append(char(tipo));
        e.append(char(1));
        U32(e, 0xFFFFFFFF);
        U32(e, 0xFFFFFFFF);
        U32(e, filho);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        U32(e, inicio);
        U32(e, tamanho);
        U32(e, 0);
        return e;
    };
    arq.append(entrada(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
    arq.append(entrada(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(fluxo.size())));
    arq.append(entrada(QString(), 0, 0xFFFFFFFF, 0, 0));
    arq.append(entrada(QString(), 0, 0xFFFFFFFF, 0, 0));
    QByteArray corpo = fluxo;
    corpo.append(QByteArray(setores * 512 - fluxo.size(), '\0'));
    arq.append(corpo);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(arq) != arq.size())
        throw std::runtime_error("xls");
}

#include <zip.h>

// A workbook written part by part from the XML given: the sheet as
// `folha`, the shared texts part (its whole "sst" element) when `textos` is
// not empty. For cells no writer
// makes (formulas saved without their value) and hostile files.
inline void EscreveXlsxBruto(const QString &caminho, const QByteArray &folha, const QByteArray &textos = {})
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        throw std::runtime_error("zip_open");
    const auto poe = [z](const char *nome, const QByteArray &dados) {
        // The source keeps its own copy, freed by libzip.
        void *copia = std::malloc(size_t(std::max<qsizetype>(dados.size(), 1)));
        std::memcpy(copia, dados.constData(), size_t(dados.size()));
        zip_source_t *s = zip_source_buffer(z, copia, zip_uint64_t(dados.size()), 1);
        if (!s || zip_file_add(z, nome, s, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("zip_file_add");
    };
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\""
        " Target=\"worksheets/sheet1.xml\"/>";
    if (!textos.isEmpty())
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    poe("xl/_rels/workbook.xml.rels", rels);
    poe("xl/workbook.xml",
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"P\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    poe("xl/worksheets/sheet1.xml",
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            + folha + "</worksheet>");
    if (!textos.isEmpty())
        poe("xl/sharedStrings.xml", "<?xml version=\"1.0\"?>" + textos);
    if (zip_close(z) != 0)
        throw std::runtime_error("zip_close");
}

// Rewrites, in the zip's central directory, the unpacked size the file
// declares for part `nome`: a file that lies about its size.
inline void DeclaraTamanhoParte(const QString &caminho, const QByteArray &nome, quint32 tamanho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("open");
    QByteArray b = f.readAll();
    for (qsizetype p = b.indexOf("PK\x01\x02"); p >= 0; p = b.indexOf("PK\x01\x02", p + 4)) {
        const quint16 tamNome = qFromLittleEndian<quint16>(b.constData() + p + 28);
        if (b.mid(p + 46, tamNome) == nome)
            qToLittleEndian(tamanho, b.data() + p + 24);
    }
    f.seek(0);
    f.write(b);
}
