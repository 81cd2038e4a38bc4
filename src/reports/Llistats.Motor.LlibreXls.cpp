// Workbooks in the Excel 97-2003 format: the BIFF8 records of the workbook and its sheets, kept in a compound
// file with one "Workbook" stream. Only what report exports write: text and number cells, a date format,
// column widths, several sheets.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Sortida.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <map>

namespace {

// Builds a workbook in memory and writes it out in one go. Cells, column formats and widths gather
// in maps belonging to the newest sheet, so a sheet must be filled before the next one is added.
// Grava then turns each sheet into a run of length-prefixed records, puts the workbook-wide
// records in front with each sheet's byte position, and wraps the result as the single stream of a
// compound file. Records refer to formats by order of writing and sectors to each other by number,
// so the order of the appends is part of the format.
class Registres {
public:
    QByteArray dades;
    // The length field has 16 bits, so a body must stay under 65536 bytes. The longest one built
    // here, a text cell of 255 characters, takes 519.
    void Registre(quint16 tipus, const QByteArray& cos) {
        Posa16(dades, tipus);
        Posa16(dades, quint16(cos.size()));
        dades += cos;
    }
    static void Posa8(QByteArray& b, quint8 v) { b.append(char(v)); }
    // Low byte first whatever the machine's own order: 0x0600 goes out as 00 06.
    static void Posa16(QByteArray& b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    static void Posa32(QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    static void PosaDoble(QByteArray& b, double v) {
        quint64 u;
        std::memcpy(&u, &v, 8);
        char c[8];
        qToLittleEndian(u, c);
        b.append(c, 8);
    }
    // A text of 8-bit length (names) or 16-bit length (cells), always as UTF-16.
    static QByteArray Text(const QString& t, bool llarg) {
        QByteArray b;
        if (llarg) Posa16(b, quint16(t.size()));
        else Posa8(b, quint8(t.size()));
        // The flag says that two-byte characters follow. The length before it counts characters,
        // not bytes.
        Posa8(b, 1);
        for (QChar c : t) Posa16(b, c.unicode());
        return b;
    }
};

// Opens both kinds of record run: Globals passes 0x0005, a sheet passes 0x0010.
QByteArray Bof(quint16 tipus) {
    QByteArray b;
    Registres::Posa16(b, 0x0600);
    Registres::Posa16(b, tipus);
    Registres::Posa16(b, 0x0DBB);
    Registres::Posa16(b, 0x07CC);
    Registres::Posa32(b, 0);
    Registres::Posa32(b, 6);
    return b;
}

// The body is 20 bytes long for both kinds. Cells name an XF by its place among those Globals
// writes, not by any number held in here.
QByteArray Xf(quint16 format, bool estil) {
    QByteArray b;
    Registres::Posa16(b, 0);                        // font
    Registres::Posa16(b, format);                   // number format
    Registres::Posa16(b, estil ? 0xFFF5 : 0x0001);  // style XF, or a cell XF (locked) of the normal style
    Registres::Posa8(b, 0x20);                      // bottom alignment
    Registres::Posa8(b, 0);
    Registres::Posa8(b, 0);
    Registres::Posa8(b, estil ? 0xF4 : 0x00);
    for (int i = 0; i < 8; ++i) Registres::Posa8(b, 0);
    Registres::Posa16(b, 0x20C0);
    return b;
}

// The compound file around one stream: 512-byte sectors, the allocation table (with its own index sectors when
// long), one directory sector.
QByteArray FitxerCompost(QByteArray flux) {
    if (flux.size() < 4096) flux.append(QByteArray(4096 - flux.size(), '\0'));  // no small-stream table needed
    // Taken after the padding to 4096 but before the padding to whole sectors, so the directory
    // states a size that never falls below the cutoff written in the header.
    const quint32 midaFlux = quint32(flux.size());
    if (flux.size() % 512) flux.append(QByteArray(512 - flux.size() % 512, '\0'));
    const quint32 n = quint32(flux.size() / 512);
    quint32 fat = 1, difat = 0;
    // The table must also describe its own sectors and those of its index, so its size is worked
    // out again until it stops changing. With n = 127, one table sector gives a total of 129,
    // which needs two; two give 130, which still needs two, and the loop ends.
    for (;;) {
        const quint32 total = n + 1 + fat + difat;
        const quint32 calFat = (total + 127) / 128;
        // The header has room for 109 table sectors, and each index sector lists 127 more: 110
        // table sectors need one index sector.
        const quint32 calDifat = calFat > 109 ? (calFat - 109 + 126) / 127 : 0;
        if (calFat == fat && calDifat == difat) break;
        fat = calFat;
        difat = calDifat;
    }
    // Sector numbers follow the order of the return statement: stream, directory, table, index.
    // The smallest file has n = 8, its directory in sector 8 and its table in sector 9.
    const quint32 dir = n, primerFat = n + 1, primerDifat = n + 1 + fat, total = n + 1 + fat + difat;
    QByteArray cap;
    cap.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cap.append(QByteArray(16, '\0'));
    Registres::Posa16(cap, 0x003E);
    Registres::Posa16(cap, 0x0003);
    Registres::Posa16(cap, 0xFFFE);
    Registres::Posa16(cap, 9);
    Registres::Posa16(cap, 6);
    cap.append(QByteArray(6, '\0'));
    Registres::Posa32(cap, 0);
    Registres::Posa32(cap, fat);
    Registres::Posa32(cap, dir);
    Registres::Posa32(cap, 0);
    Registres::Posa32(cap, 4096);
    Registres::Posa32(cap, 0xFFFFFFFE);
    Registres::Posa32(cap, 0);
    Registres::Posa32(cap, difat > 0 ? primerDifat : 0xFFFFFFFE);
    Registres::Posa32(cap, difat);
    // These 109 entries bring the header to exactly 512 bytes, so sector 0 starts at offset 512.
    // Unused entries are marked free.
    for (quint32 i = 0; i < 109; ++i) Registres::Posa32(cap, i < fat ? primerFat + i : 0xFFFFFFFF);
    QByteArray directori;
    // Each entry comes to 128 bytes, so the four calls below fill one sector.
    auto entrada = [&directori](const QString& nom, quint8 tipus, quint32 fill, quint32 inici, quint32 mida) {
        QByteArray e;
        for (QChar c : nom) Registres::Posa16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // The size is in bytes and counts the closing zero, which the padding above supplies:
        // "Workbook" gives (8 + 1) * 2 = 18.
        Registres::Posa16(e, nom.isEmpty() ? 0 : quint16((nom.size() + 1) * 2));
        Registres::Posa8(e, tipus);
        Registres::Posa8(e, 1);
        Registres::Posa32(e, 0xFFFFFFFF);
        Registres::Posa32(e, 0xFFFFFFFF);
        Registres::Posa32(e, fill);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        Registres::Posa32(e, inici);
        Registres::Posa32(e, mida);
        Registres::Posa32(e, 0);
        directori += e;
    };
    entrada(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
    entrada(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, midaFlux);
    entrada(QString(), 0, 0xFFFFFFFF, 0, 0);
    entrada(QString(), 0, 0xFFFFFFFF, 0, 0);
    QByteArray taula;
    for (quint32 s = 0; s < fat * 128; ++s) {
        quint32 v = 0xFFFFFFFF;
        // Each stream sector points to the next and the last one closes the chain: with n = 8,
        // sectors 0 to 6 hold 1 to 7 and sector 7 holds the end mark.
        if (s < n) v = s + 1 == n ? 0xFFFFFFFE : s + 1;
        else if (s == dir) v = 0xFFFFFFFE;
        else if (s >= primerFat && s < primerFat + fat) v = 0xFFFFFFFD;
        else if (s >= primerDifat && s < total) v = 0xFFFFFFFC;
        Registres::Posa32(taula, v);
    }
    QByteArray index;
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            // Carries on where the header's list stops: the first index sector starts at table
            // sector 109, the second at 236.
            const quint32 f = 109 + d * 127 + i;
            Registres::Posa32(index, f < fat ? primerFat + f : 0xFFFFFFFF);
        }
        Registres::Posa32(index, d + 1 < difat ? primerDifat + d + 1 : 0xFFFFFFFE);
    }
    return cap + flux + directori + taula + index;
}

class LlibreXls : public tLLLlibreExportacio {
public:
    // The first sheet is added here, so fFulles is never empty and back() is valid in every other
    // method.
    LlibreXls(const QString& fitxer, const QString& primera) : fFitxer(fitxer) { AfegeixFulla(primera); }
    int NumFulles() const override { return int(fFulles.size()); }
    void AfegeixFulla(const QString& nom) override {
        // Excel takes at most 31 characters in a sheet name.
        QString net = NetejaNomFullaCalcul(nom).left(31);
        if (net.isEmpty()) net = QStringLiteral("Hoja%1").arg(fFulles.size() + 1);
        for (const Full& f : fFulles)
            if (f.nom.compare(net, Qt::CaseInsensitive) == 0) net = QStringLiteral("Hoja%1").arg(fFulles.size() + 1);
        fFulles.push_back({net, {}, {}, {}});
    }
    void EscriuText(int fila, int col, const QString& text) override {
        // The map keeps one value per cell, so a later write replaces the earlier one.
        Fulla().cel[{fila, col}] = text.left(255);
        Mida(col, int(std::min<qsizetype>(text.size(), 255)));
    }
    void EscriuNumero(int fila, int col, double valor) override {
        Fulla().cel[{fila, col}] = valor;
        Mida(col, int(NumeroCurt(valor).size()));
    }
    void EscriuData(int fila, int col, double dia) override {
        Fulla().cel[{fila, col}] = QVariant::fromValue(Data{dia});
        Mida(col, 10);
    }
    void FormatColumna(int col, const QString& format) override { Fulla().formats[col] = format; }
    QString FormatDeColumna(int col) const override {
        const auto& f = fFulles.back().formats;
        const auto i = f.find(col);
        return i == f.end() ? QString() : i->second;
    }
    void AmpladaAutomatica(int columnes) override {
        // Leaves one character of margin with a floor of 9: a date column goes from 10 to 11, and
        // a column with nothing written gets 9.
        for (int c = 0; c < columnes; ++c) Fulla().amples[c] = std::max(9, Fulla().amples[c] + 1);
    }
    // Whole-number arithmetic, multiplying before dividing: a width of 10 by 3/2 gives 15. den
    // must not be zero.
    void MultiplicaAmplada(int col, int num, int den) override { Fulla().amples[col] = std::max(9, Fulla().amples[col]) * num / den; }
    bool Grava() override {
        // Every byte, or a failure that leaves the earlier file: a workbook cut short is no workbook.
        return EscriuFitxerSencer(fFitxer, FitxerCompost(Llibre()));
    }

    // A type of its own, so that a date and a plain number, both doubles, stay apart inside the
    // cell's QVariant.
    struct Data {
        double dia;
    };

private:
    struct Full {
        QString nom;
        std::map<std::pair<int, int>, QVariant> cel;
        std::map<int, QString> formats;
        std::map<int, int> amples;
    };
    Full& Fulla() { return fFulles.back(); }
    // Widths only grow: a shorter value written over a longer one leaves the column as it was.
    void Mida(int col, int n) { Fulla().amples[col] = std::max(Fulla().amples[col], n); }

    // The XF values are positions in the list Globals writes: 15 style XFs take 0 to 14, then come
    // the plain cell and the date cell. Adding or moving an XF there means changing these too.
    static constexpr quint16 kXfCella = 15, kXfData = 16, kFormatData = 164;

    QByteArray Globals(const QList<quint32>& posicions) const {
        Registres r;
        r.Registre(0x0809, Bof(0x0005));
        QByteArray cp;
        Registres::Posa16(cp, 1200);
        r.Registre(0x0042, cp);
        QByteArray w;
        for (quint16 v : {0, 0, 0x4000, 0x2000, 0x38, 0, 0, 1, 0x258}) Registres::Posa16(w, v);
        r.Registre(0x003D, w);
        for (int i = 0; i < 4; ++i) {
            QByteArray f;
            for (quint16 v : {200, 0, 0x7FFF, 400, 0}) Registres::Posa16(f, v);
            f.append(QByteArray(4, '\0'));
            f += Registres::Text(QStringLiteral("Arial"), false);
            r.Registre(0x0031, f);
        }
        QByteArray fmt;
        Registres::Posa16(fmt, kFormatData);
        fmt += Registres::Text(QStringLiteral("dd/mm/yyyy"), true);
        r.Registre(0x041E, fmt);
        for (int i = 0; i < 15; ++i) r.Registre(0x00E0, Xf(0, true));
        r.Registre(0x00E0, Xf(0, false));
        r.Registre(0x00E0, Xf(kFormatData, false));
        r.Registre(0x0293, QByteArray("\x00\x80\x00\xFF", 4));
        for (size_t i = 0; i < fFulles.size(); ++i) {
            QByteArray b;
            // A fixed four-byte field, so the size of the globals is the same with zeros as with
            // the real positions.
            Registres::Posa32(b, i < size_t(posicions.size()) ? posicions.at(qsizetype(i)) : 0);
            Registres::Posa8(b, 0);
            Registres::Posa8(b, 0);
            b += Registres::Text(fFulles[i].nom, false);
            r.Registre(0x0085, b);
        }
        r.Registre(0x000A, QByteArray());
        return r.dades;
    }

    QByteArray Fulla(const Full& f) const {
        Registres r;
        r.Registre(0x0809, Bof(0x0010));
        int files = 0, columnes = 0;
        for (const auto& [pos, v] : f.cel) {
            // Counts run one past the last used index: a last cell at row 4, column 2 gives 5 and
            // 3, and a sheet without cells gives 0 and 0.
            files = std::max(files, pos.first + 1);
            columnes = std::max(columnes, pos.second + 1);
        }
        QByteArray dim;
        Registres::Posa32(dim, 0);
        Registres::Posa32(dim, quint32(files));
        Registres::Posa16(dim, 0);
        Registres::Posa16(dim, quint16(columnes));
        Registres::Posa16(dim, 0);
        r.Registre(0x0200, dim);
        // Only columns with a width get a record, so a format set on a column without one has no
        // effect.
        for (const auto& [col, ample] : f.amples) {
            const auto fm = f.formats.find(col);
            QByteArray c;
            Registres::Posa16(c, quint16(col));
            Registres::Posa16(c, quint16(col));
            // Widths are in 1/256 of a character. The cap keeps the product in 16 bits: 255 * 256
            // is 65280, while 256 * 256 would wrap to 0.
            Registres::Posa16(c, quint16(std::min(255, ample) * 256));
            // Of the column formats, only this exact text changes anything; a column with another
            // format gets the plain XF.
            Registres::Posa16(c, fm != f.formats.end() && fm->second == QLatin1String("dd/mm/yyyy") ? kXfData : kXfCella);
            Registres::Posa16(c, 0);
            Registres::Posa16(c, 0);
            r.Registre(0x007D, c);
        }
        for (const auto& [pos, v] : f.cel) {
            QByteArray c;
            Registres::Posa16(c, quint16(pos.first));
            Registres::Posa16(c, quint16(pos.second));
            if (v.canConvert<Data>() && v.metaType() == QMetaType::fromType<Data>()) {
                Registres::Posa16(c, kXfData);
                Registres::PosaDoble(c, v.value<Data>().dia);
                r.Registre(0x0203, c);
            } else if (v.typeId() == QMetaType::Double) {
                Registres::Posa16(c, kXfCella);
                Registres::PosaDoble(c, v.toDouble());
                r.Registre(0x0203, c);
            } else {
                Registres::Posa16(c, kXfCella);
                c += Registres::Text(v.toString(), true);
                r.Registre(0x0204, c);
            }
        }
        QByteArray w;
        for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}) Registres::Posa16(w, v);
        r.Registre(0x023E, w);
        r.Registre(0x000A, QByteArray());
        return r.dades;
    }

    QByteArray Llibre() const {
        // The globals hold each sheet's position, known once the globals' own size is.
        QList<QByteArray> fulles;
        for (const Full& f : fFulles) fulles << Fulla(f);
        QList<quint32> posicions;
        // A trial run with zero positions, made for its length alone. If it is 600 bytes and the
        // first sheet takes 200, the sheets start at 600 and 800.
        quint32 pos = quint32(Globals(QList<quint32>(qsizetype(fFulles.size()), 0)).size());
        for (const QByteArray& f : fulles) {
            posicions << pos;
            pos += quint32(f.size());
        }
        QByteArray r = Globals(posicions);
        for (const QByteArray& f : fulles) r += f;
        return r;
    }

    QString fFitxer;
    std::vector<Full> fFulles;
};

}  // namespace


// Nothing reaches the disk until the caller, who owns the workbook, calls Grava.
std::unique_ptr<tLLLlibreExportacio> CreaLlibreExportacioXls(const QString& parFitxer, const QString& parNomPrimeraFulla) {
    return std::make_unique<LlibreXls>(parFitxer, parNomPrimeraFulla);
}
