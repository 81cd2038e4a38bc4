/*
 * Writes one month of the agenda as a spreadsheet that looks like the month view. The whole sheet
 * is first laid out in memory as a grid of cells: the items touching the month are picked, each
 * week gets as many rows as its busiest day needs, and items are then painted day by day as bars
 * over the empty calendar. Only after that is the grid written with libxlsxwriter to a temporary
 * file, which is renamed to the target. Later stages overwrite fills and borders set by earlier
 * ones, so their order matters.
 */
#include "KD.Operacions.Contactes.ExportaMes.h"

#include "KD.Operacions.Contactes.Items.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>
#include <QVector>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Values are 0xRRGGBB, and the palette index is the position in the table plus 8.
constexpr quint32 kPaleta[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8-15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16-23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24-31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32-39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40-47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48-55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56-63
};

// Both constants are palette indexes, not colours: 22 is 0xC0C0C0 and 43 is 0xFFFF99.
constexpr int kGris25 = 22;
constexpr int kGrocClar = 43;

// Bits to be combined, so that a single side can be added or removed later without touching the
// others.
enum Vora : quint8 { VoraEsquerra = 1, VoraDreta = 2, VoraDalt = 4, VoraBaix = 8, Totes = 15 };

// One cell of the sheet as it will be written.
struct Cela {
    QString Text;
    double Numero = 0;
    // Decides which value is written: when true, Numero is used and Text is ignored.
    bool EsNumero = false;
    int Farciment = -1;  // palette index; -1: none
    quint8 Vores = 0;
    quint8 Alineacio = LXW_ALIGN_NONE;
    quint8 AlineacioV = LXW_ALIGN_NONE;
    bool FontDia = false;  // day font (else the week font for column A)
    bool Vermell = false;
    // Cells left false are not written at all, such as the corner above the week numbers.
    bool Usada = false;
};

QString ClauFormat(const Cela& c)
{
    // The key must hold every field that the format lambda reads. One left out would make cells
    // that differ in it share whichever format was created first. Text and number are not part of
    // it, so equal-looking cells share a format.
    return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(c.Farciment).arg(c.Vores).arg(c.Alineacio).arg(c.AlineacioV)
        .arg(c.FontDia).arg(c.Vermell);
}

// Removes the temporary file unless it was renamed.
struct FitxerTemporal {
    QString Cami;
    bool Conservar = false;
    ~FitxerTemporal()
    {
        // Runs on every return from the export, which is why the error paths don't delete the file
        // themselves.
        if (!Conservar && !Cami.isEmpty())
            QFile::remove(Cami);
    }
};

}  // namespace

quint32 ColorPaletaXLS(int parIndex)
{
    // Index 8 is the first entry and 63 the last; anything else gives 0, black.
    return parIndex >= 8 && parIndex <= 63 ? kPaleta[parIndex - 8] : 0;
}

int ColorTascaExportacio(const QString& parTarea)
{
    // Just the first letter counts. Empty or unknown text falls to index 47.
    const QChar t = parTarea.isEmpty() ? QChar() : parTarea.at(0);
    switch (t.unicode()) {
    case u'D': return 60;
    case u'V': return 10;
    case u'T': return 17;
    case u'C':
    case u'O': return 12;
    case u'1': return 8;
    case u'2': return 11;
    case u'3': return 23;
    case u'R': return 46;
    default: return 47;
    }
}

tKDResultatExportacio ExportaMesXLSX(const QString& parArxiu, const QString& parNomFulla, const QDate& parData,
                                     const QList<tKDItemMes>& parItems,
                                     const QHash<QString, std::pair<QString, QString>>& parTasques,
                                     const tKDAspecteMes& parAspecte, QString& parError)
{
    parError.clear();
    const tKDGraellaMes g(parData);
    const QDate primer = g.Mes;
    const QDate ultim = g.UltimDiaMes();
    // Items shown in the month (the view holds only those that touch it).
    QList<tKDItemMes> items;
    // An item is kept when it overlaps the month at all, so one running from the 28th of the month
    // before to the 2nd stays; items with an invalid date are dropped.
    for (const tKDItemMes& it : parItems)
        if (it.Inici.isValid() && it.Fi.isValid() && it.Fi >= primer && it.Inici <= ultim)
            items << it;
    if (items.isEmpty()) {
        parError = QStringLiteral("No hay tareas en el mes.");
        return tKDResultatExportacio::SenseItems;
    }
    // Week rows of the month (the last row holding a day of the month ends the grid).
    const int setmanes = g.FilaDe(ultim) + 1;
    // Items of each day, in the view's order.
    auto itemsDia = [&](const QDate& d) {
        // Returns positions in items, which also identify an item from one day to the next when
        // slots are assigned.
        QList<int> r;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Inici <= d && items[i].Fi >= d)
                r << i;
        return r;
    };
    QVector<int> n(g.Files, 0);
    for (int f = 0; f < setmanes; ++f)
        for (int c = 0; c < 7; ++c) {
            const QDate d = g.DiaCela(f, c);
            // Only days of the month count, so neighbouring months' days in the first and last
            // weeks add no rows.
            if (d >= primer && d <= ultim)
                n[f] = qMax(n[f], int(itemsDia(d).size()));
        }
    // First sheet row of each week row (row 0 holds the day names).
    QVector<int> filaSetmana(g.Files, 0);
    int fila = 1;
    // A week takes one row for the day numbers plus its n[f] item rows. With n of 2, 0 and 1, the
    // weeks start at rows 1, 4 and 5.
    for (int f = 0; f < g.Files; ++f) {
        filaSetmana[f] = fila;
        fila += 1 + n[f];
    }
    const int totalFiles = fila;
    // Column 0 holds the week number and columns 1 to 7 the days from Monday.
    QVector<QVector<Cela>> full(totalFiles, QVector<Cela>(8));

    // The caller's names are used only when there are exactly seven, as the loop below reads all
    // seven.
    const QStringList noms = parAspecte.NomsDies.size() == 7
                                 ? parAspecte.NomsDies
                                 : QStringList{QStringLiteral("Lunes"), QStringLiteral("Martes"),
                                               QString::fromUtf8("Miércoles"), QStringLiteral("Jueves"),
                                               QStringLiteral("Viernes"), QString::fromUtf8("Sábado"),
                                               QStringLiteral("Domingo")};
    for (int c = 1; c <= 7; ++c) {
        Cela& e = full[0][c];
        e.Text = noms.at(c - 1);
        e.Farciment = kGris25;
        e.Vores = Totes;
        e.Alineacio = LXW_ALIGN_CENTER;
        e.FontDia = true;
        e.Usada = true;
    }
    // Without a callback, only day 7, Sunday, counts as a holiday.
    auto festiu = [&](int dia) { return parAspecte.EsFestiu ? parAspecte.EsFestiu(dia) : dia == 7; };
    for (int f = 0; f < g.Files; ++f) {
        const int r0 = filaSetmana[f];
        // The last row of the week; it equals r0 when the week has no items, and then the single
        // row keeps all its borders.
        const int r1 = r0 + n[f];
        Cela& e = full[r0][0];
        e.Numero = g.EtiquetaSetmana(f);
        e.EsNumero = true;
        e.Farciment = kGris25;
        e.Vores = Totes;
        e.Alineacio = LXW_ALIGN_CENTER;
        e.AlineacioV = LXW_ALIGN_VERTICAL_CENTER;
        e.Usada = true;
        for (int r = r0 + 1; r <= r1; ++r) {
            full[r][0].Farciment = kGris25;
            full[r][0].Vores = VoraEsquerra | VoraDreta;
            full[r][0].Usada = true;
        }
        // The block of a week reads as one cell per day: no horizontal lines inside it.
        if (r1 > r0)
            full[r0][0].Vores = VoraEsquerra | VoraDreta | VoraDalt;
        if (r1 > r0)
            full[r1][0].Vores |= VoraBaix;
        for (int c = 1; c <= 7; ++c) {
            const QDate d = g.DiaCela(f, c - 1);
            const bool delMes = d >= primer && d <= ultim;
            for (int r = r0; r <= r1; ++r) {
                Cela& x = full[r][c];
                x.Usada = true;
                x.FontDia = true;
                x.Vores = VoraEsquerra | VoraDreta | (r == r0 ? VoraDalt : 0) | (r == r1 ? VoraBaix : 0);
                // Days outside the month and columns past the working days get the light fill:
                // with DiesLaborables at 5, columns 6 and 7. Items painted later replace it in
                // their own cells.
                if (!delMes || c > parAspecte.DiesLaborables)
                    x.Farciment = kGrocClar;
            }
            Cela& x = full[r0][c];
            if (delMes) {
                x.Numero = d.day();
                x.EsNumero = true;
                x.Vermell = festiu(c);
                x.Alineacio = LXW_ALIGN_RIGHT;
                x.AlineacioV = LXW_ALIGN_VERTICAL_TOP;
            }
        }
    }
    // Items: each keeps the slot it had the day before, else takes the first free one.
    QHash<int, int> slotAnterior;  // item -> slot on the previous day
    for (QDate d = primer; d <= ultim; d = d.addDays(1)) {
        const int f = g.FilaDe(d);
        const int c = d.dayOfWeek();
        QVector<bool> ocupat(n[f], false);
        QHash<int, int> slotAvui;
        const QList<int> avui = itemsDia(d);
        QList<int> pendents;
        // Items continuing from the day before are placed first, so a new item that comes earlier
        // in the order can't take their slot and break a bar. A slot that doesn't exist in a new
        // week with fewer rows sends the item to the second pass.
        for (int i : avui) {
            const int s = slotAnterior.value(i, -1);
            if (s >= 0 && s < n[f] && !ocupat[s]) {
                ocupat[s] = true;
                slotAvui.insert(i, s);
            } else {
                pendents << i;
            }
        }
        for (int i : pendents) {
            // n[f] is the count of the week's busiest day, so there are at least as many slots as
            // items today.
            int s = 0;
            while (s < n[f] && ocupat[s])
                ++s;
            if (s >= n[f])
                continue;
            ocupat[s] = true;
            slotAvui.insert(i, s);
        }
        for (auto it = slotAvui.begin(); it != slotAvui.end(); ++it) {
            const int i = it.key();
            const int s = it.value();
            Cela& x = full[filaSetmana[f] + 1 + s][c];
            // True when the item sat in this same slot yesterday. An item that has moved to
            // another slot counts as starting again.
            const bool continua = slotAnterior.value(i, -1) == s;
            // A key missing from parTasques gives an empty pair: fill 47 and no text.
            const auto tasca = parTasques.value(items[i].Clau);
            x.Farciment = ColorTascaExportacio(tasca.first);
            x.Alineacio = LXW_ALIGN_LEFT;
            x.Vores = Totes;
            // The border between yesterday's and today's cell is removed on both sides, so the
            // days read as one bar. On a Monday the previous day is in another week's rows and
            // column 0 holds the week number, so the left border stays.
            if (continua && c > 1) {
                x.Vores &= ~VoraEsquerra;
                full[filaSetmana[f] + 1 + s][c - 1].Vores &= ~VoraDreta;
            }
            // The caption goes only in the cell where the bar begins or changes slot.
            if (!continua)
                x.Text = tasca.second;
        }
        // Replaced, not merged, so an item that ended today no longer claims a slot tomorrow.
        slotAnterior = slotAvui;
    }

    // Written beside the target and renamed over it only when the whole file is there.
    const QFileInfo desti(parArxiu);
    FitxerTemporal temporal;
    {
        // Created in the target's own folder so that the later rename stays within one file
        // system.
        QTemporaryFile t(desti.absoluteDir().filePath(desti.fileName() + QStringLiteral(".XXXXXX")));
        // The file must outlive this object, which just reserves a unique name; FitxerTemporal
        // takes over the removal once Cami is set.
        t.setAutoRemove(false);
        if (!t.open()) {
            parError = t.errorString();
            return tKDResultatExportacio::Error;
        }
        temporal.Cami = t.fileName();
    }
    lxw_workbook* wb = workbook_new(QFile::encodeName(temporal.Cami).constData());
    if (!wb) {
        parError = QStringLiteral("No se puede crear el libro.");
        return tKDResultatExportacio::Error;
    }
    QString nom = NetejaNomFullaCalcul(parNomFulla);
    // Excel refuses sheet names that begin or end with an apostrophe. Trimming after each removal
    // can bring another one to the edge, hence the loop; every pass shortens the name, so it ends.
    while (nom.startsWith(u'\'') || nom.endsWith(u'\''))
        nom = nom.startsWith(u'\'') ? nom.mid(1).trimmed() : nom.chopped(1).trimmed();
    if (nom.isEmpty())
        nom = QStringLiteral("Hoja1");
    lxw_worksheet* ws = workbook_add_worksheet(wb, nom.toUtf8().constData());
    if (!ws) {
        // Closing also frees the workbook, so it is needed on this path too.
        workbook_close(wb);
        parError = QStringLiteral("Nombre de hoja no válido.");
        return tKDResultatExportacio::Error;
    }
    // One format for each distinct look. The workbook owns the formats, so they are not freed here
    // and are valid only until it is closed.
    QMap<QString, lxw_format*> formats;
    auto format = [&](const Cela& c) {
        const QString k = ClauFormat(c);
        if (lxw_format* f = formats.value(k))
            return f;
        lxw_format* f = workbook_add_format(wb);
        const QByteArray font = (c.FontDia ? parAspecte.Font : parAspecte.FontSetmana).toUtf8();
        format_set_font_name(f, font.constData());
        format_set_font_size(f, c.FontDia ? parAspecte.MidaFont : parAspecte.MidaFontSetmana);
        if (c.FontDia && parAspecte.Negreta)
            format_set_bold(f);
        if (c.FontDia && parAspecte.Cursiva)
            format_set_italic(f);
        format_set_font_color(f, c.Vermell ? lxw_color_t(0xFF0000) : lxw_color_t(LXW_COLOR_BLACK));
        if (c.Farciment >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            // Zero means "no colour" to the writer: black has its own value.
            const quint32 rgb = ColorPaletaXLS(c.Farciment);
            format_set_bg_color(f, rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb));
        }
        if (c.Vores & VoraEsquerra)
            format_set_left(f, LXW_BORDER_THIN);
        if (c.Vores & VoraDreta)
            format_set_right(f, LXW_BORDER_THIN);
        if (c.Vores & VoraDalt)
            format_set_top(f, LXW_BORDER_THIN);
        if (c.Vores & VoraBaix)
            format_set_bottom(f, LXW_BORDER_THIN);
        // Horizontal and vertical alignment are kept apart by the library, so the second call does
        // not undo the first.
        if (c.Alineacio != LXW_ALIGN_NONE)
            format_set_align(f, c.Alineacio);
        if (c.AlineacioV != LXW_ALIGN_NONE)
            format_set_align(f, c.AlineacioV);
        formats.insert(k, f);
        return f;
    };
    worksheet_set_column_pixels(ws, 0, 0, parAspecte.AmpleSetmana, nullptr);
    worksheet_set_column_pixels(ws, 1, 7, parAspecte.AmpleDia, nullptr);
    worksheet_set_row_pixels(ws, 0, parAspecte.AltCapcalera, nullptr);
    for (int f = 0; f < g.Files; ++f) {
        // A week without items gives its full height to the day row; this also avoids dividing by
        // zero below.
        if (n[f] == 0) {
            worksheet_set_row_pixels(ws, lxw_row_t(filaSetmana[f]), parAspecte.AltDia, nullptr);
            continue;
        }
        worksheet_set_row_pixels(ws, lxw_row_t(filaSetmana[f]), parAspecte.MidaFont + 5, nullptr);
        // Shares out what the day row leaves. With AltDia 100, MidaFont 8 and three items, the day
        // row takes 13 and each item row 29, which adds up to 100. Very crowded weeks stop at 1
        // pixel a row and may grow past AltDia.
        const int alt = qMax(1, (parAspecte.AltDia - parAspecte.MidaFont - 5) / n[f]);
        for (int s = 1; s <= n[f]; ++s)
            worksheet_set_row_pixels(ws, lxw_row_t(filaSetmana[f] + s), alt, nullptr);
    }
    for (int r = 0; r < totalFiles; ++r)
        for (int c = 0; c < 8; ++c) {
            const Cela& x = full[r][c];
            if (!x.Usada)
                continue;
            // Empty cells also need their format, because fills and borders are all they show;
            // they are written as blanks.
            lxw_format* fm = format(x);
            if (x.EsNumero)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), x.Numero, fm);
            else if (!x.Text.isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), x.Text.toUtf8().constData(), fm);
            else
                worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), fm);
        }
    // The file is really assembled here, so write errors surface at this point. The workbook is
    // freed even on failure, and wb, ws and the cached formats must not be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        parError = QString::fromUtf8(lxw_strerror(e));
        return tKDResultatExportacio::Error;
    }
    if (std::rename(QFile::encodeName(temporal.Cami).constData(), QFile::encodeName(desti.absoluteFilePath()).constData())
        != 0) {
        parError = QStringLiteral("No se puede escribir %1.").arg(parArxiu);
        return tKDResultatExportacio::Error;
    }
    // Set only after the rename succeeded; before that, each return must still remove the
    // temporary file.
    temporal.Conservar = true;
    return tKDResultatExportacio::Escrit;
}
