/*
 * Builds and fills a page that sets two accounting years side by side: an opening row and twelve
 * months, with debit, credit and balance per year and a line of totals below.
 * ConstrueixPaginaSaldos creates the widgets, OmpleSaldos writes a sub-account into them and
 * BuidaSaldos blanks them again. The grid's columns and the Totals list share one order, the year
 * before first, and the filling relies on it. The connections sit in tKDConnexionsConta, one slot
 * per group and year, and a later filling takes up those an earlier one opened.
 */
#include "KD.Tercers.Saldos.h"

#include "KD.Defs.Funcions.h"
#include "KD.Tercers.Historic.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QLocale>

namespace kdtercers {

namespace {

QString Text(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// An amount with two decimals and thousands separated; blank for 0 when asked.
QString Import(Money m, bool parZeroEnBlanc)
{
    if (parZeroEnBlanc && m.isZero())
        return {};
    QString r;
    FormataTextSegonsTipus(tMoneda, MonedaAText(ArrodoneixMoneda(2, m)), 0, r, true, true, 2);
    return r.trimmed();
}

}  // namespace

tKDPaginaSaldos ConstrueixPaginaSaldos(QWidget* p, const tKDTextsSaldos& t, bool parFilaMesAlta, bool parLletraMes)
{
    tKDPaginaSaldos r;
    r.Titol = new QLabel(p);
    r.Titol->setObjectName(QStringLiteral("NumeroNomSubcompte"));
    r.Titol->setGeometry(8, 8, 954, 24);
    r.TitolAnterior = new QLabel(p);
    r.TitolAnterior->setObjectName(QStringLiteral("LExercicisTitol1"));
    r.TitolActual = new QLabel(p);
    r.TitolActual->setObjectName(QStringLiteral("LExercicisTitol2"));
    r.Grid = new tZ72StringGrid(p);
    r.Grid->setObjectName(QStringLiteral("DetallGrid"));
    r.Grid->SetOpcions(toGrid_CursorLineaEntera | toGrid_NoMostrarMaiCursor | toGrid_MostraLiniesV | toGrid_MostraLiniesH);
    r.Grid->setFocusPolicy(Qt::NoFocus);
    // Seven equal columns in whole pixels: (954 - 10) / 7 gives 134, so they take 938 of the 954.
    // The year titles and the totals are placed with the same width to stay under and over their
    // columns.
    const int ample = (954 - 10) / 7;
    // The grid calls this after the function has returned, so the text ids are captured by copy
    // and not by reference.
    r.Grid->OnObtePropietatsCelda = [t, ample, parLletraMes](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& c) {
        c.Editable = false;
        c.Visible = true;
        c.Ordenable = tZ72Co_No;
        c.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0xE1FFFF;
        c.AmpladaPixelsForcada = ample;
        if (col == 0) {
            c.TitolText = Text(t.Mes, "Mes");
            if (parLletraMes)
                c.FontName = QStringLiteral("QuenterbolixPR9");
            return;
        }
        c.Alineacio = tZ72alcDreta;
        // Columns 1 to 6 are two groups of three: (col - 1) % 3 gives 0 for columns 1 and 4
        // (debit), 1 for 2 and 5 (credit), 2 for 3 and 6 (balance).
        c.TitolText = (col - 1) % 3 == 0 ? Text(t.Deure, "Debe") : (col - 1) % 3 == 1 ? Text(t.Haver, "Haber") : Text(t.Saldo, "Saldo");
    };
    r.Grid->SetColCount(7);
    r.Grid->SetRowCount(13);
    r.Grid->SetScrollBarsVerticals(false);
    // As high as its rows and the title row.
    r.Grid->setGeometry(8, 60, 954, 14 * (r.Grid->DefaultRowHeight() + (parFilaMesAlta ? 1 : 0)) + 12);
    r.TitolAnterior->setGeometry(8 + ample, 40, 3 * ample, 18);
    r.TitolActual->setGeometry(8 + 4 * ample, 40, 3 * ample, 18);
    // The order matters: indexes 0 to 2 belong to the year before and 3 to 5 to the open year, and
    // OmpleSaldos finds the labels by these positions.
    static const char* const totals[] = {"LSumaDebeAA", "LSumaHaberAA", "LDiferenciaAA", "LSumaDebe", "LSumaHaber", "LDiferencia"};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(totals[i]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(8 + (i + 1) * ample - 2, r.Grid->geometry().bottom() + 4, ample - 1, 20);
        r.Totals << l;
    }
    auto* total = new QLabel(p);
    total->setObjectName(QStringLiteral("LExercicisPeuTotal"));
    total->setText(Text(t.Total, "Total"));
    total->setGeometry(12, r.Grid->geometry().bottom() + 4, 100, 20);
    return r;
}

// Column 0 keeps the month names, and the two year titles are left alone. A page not built yet has
// no grid, and nothing is done.
void BuidaSaldos(const tKDPaginaSaldos& p)
{
    if (!p.Grid)
        return;
    for (int r = 0; r < 13; ++r)
        for (int c = 1; c < 7; ++c)
            p.Grid->SetCells(c, r, QString());
    for (QLabel* l : p.Totals)
        l->clear();
    p.Titol->clear();
}

// Gives the slot itself rather than the connection, so that the caller can create the connection
// inside it; the slot may still hold none.
std::unique_ptr<dal::Connection>* tKDConnexionsConta::Actual(char parGrup)
{
    switch (parGrup) {
    case 'A': return &fA;
    case 'B': return &fB;
    case 'N': return &fN;
    default: return nullptr;
    }
}

std::unique_ptr<dal::Connection>* tKDConnexionsConta::Anterior(char parGrup)
{
    switch (parGrup) {
    case 'A': return &fAntA;
    case 'B': return &fAntB;
    case 'N': return &fAntN;
    default: return nullptr;
    }
}

// The slots are emptied but not lost, so the next OmpleSaldos opens them anew. MesInicial keeps
// its last value until an open year is read again.
void tKDConnexionsConta::Tanca()
{
    for (auto* c : {&fA, &fB, &fN, &fAntA, &fAntB, &fAntN}) {
        if (*c && (*c)->Connected())
            (*c)->Close();
        c->reset();
    }
}

// Only the cells of a year whose row was found are written. What the page showed before stays in
// the others, so BuidaSaldos has to run before another sub-account is filled in.
void OmpleSaldos(const tKDPaginaSaldos& p, tKDConnexionsConta& connexions, const tKDTextsSaldos& t, tZ72DadesDeThread& th,
                 const QString& serie, const QString& subcompte, char grup, bool totalsZeroEnBlanc, const QColor& colorText)
{
    const int anyINI = th.ValorINI(QStringLiteral("I_EJERCIC")).toString().trimmed().toInt();
    const QString any = anyINI > 0 ? QString::number(anyINI) : th.Exercici();
    const QString anyAnterior = QString::number(any.toInt() - 1);
    std::unique_ptr<dal::Connection>* actual = connexions.Actual(grup);
    std::unique_ptr<dal::Connection>* anterior = connexions.Anterior(grup);
    QVariantMap filaActual, filaAnterior;
    QString nom;
    // An empty or unknown sub-account reads no row: the page stays empty.
    if (actual) {
        // A slot is known by its group alone: a connection already open is used as it is, whatever
        // series or year is asked for now. Tanca must run before the same group is read for
        // another year.
        for (auto [c, a] : {std::pair{actual, any}, std::pair{anterior, anyAnterior}}) {
            if (!*c)
                *c = std::make_unique<dal::Connection>();
            if (!(*c)->Connected())
                ObreBDComptabilitat(serie, a, **c);
        }
        // Opening may leave a connection closed; that year is then skipped and the other can still
        // be shown. The first month comes from the open year and serves for both.
        if ((*actual)->Connected()) {
            connexions.MesInicial = DataInicialConta(**actual).month();
            filaActual = LlegeixSubcompte(**actual, subcompte);
            nom = filaActual.value(QStringLiteral("S_CONCEPTO")).toString().trimmed();
        }
        if ((*anterior)->Connected())
            filaAnterior = LlegeixSubcompte(**anterior, subcompte);
    }
    // The number is shown even when no row was found; the name follows only when the open year has
    // the sub-account.
    p.Titol->setText(Text(t.Subcompte, "Subcuenta") + QStringLiteral("   ") + subcompte
                     + (filaActual.isEmpty() ? QString() : QStringLiteral("     ") + nom));
    const int mes = connexions.MesInicial < 1 ? 1 : connexions.MesInicial;
    p.Grid->SetCells(0, 0, Text(t.Obertura, "Apertura"));
    for (int i = 0; i < 12; ++i) {
        QString nomMes;
        // Months wrap round the year end: with a first month of 4, i = 0 gives 4, i = 8 gives 12
        // and i = 9 gives 1.
        const int m = (mes - 1 + i) % 12 + 1;
        DonaNomMesInterficie(m, true, false, nomMes);
        // A missing name comes back blank or as its number, "305" for May.
        if (nomMes.trimmed().isEmpty() || nomMes == QString::number(300 + m)) {
            // No language catalogue loaded: the month's name in Spanish.
            nomMes = QLocale(QLocale::Spanish, QLocale::Spain).standaloneMonthName(m);
            nomMes = nomMes.left(1).toUpper() + nomMes.mid(1);
        }
        p.Grid->SetCells(0, i + 1, nomMes);
    }
    // col0 is the year's first grid column and total0 its first label in Totals. A year without a
    // row returns before touching either.
    const auto omple = [&](const QVariantMap& fila, int col0, int total0) {
        if (fila.isEmpty())
            return;
        const tKDSaldosExercici s = OmpleSaldosExercici(fila, mes);
        for (int r = 0; r < s.Files.size(); ++r) {
            p.Grid->SetCells(col0, r, Import(s.Files[r].Deure, true));
            p.Grid->SetCells(col0 + 1, r, Import(s.Files[r].Haver, true));
            p.Grid->SetCells(col0 + 2, r, s.Files[r].TeSaldo ? Import(s.Files[r].Saldo, true) : QString());
        }
        const Money totals[] = {s.TotalDeure, s.TotalHaver, s.Diferencia};
        for (int i = 0; i < 3; ++i) {
            QLabel* l = p.Totals[total0 + i];
            l->setText(Import(totals[i], totalsZeroEnBlanc).rightJustified(15));
            // The colour is set for every total, not just the negative ones: the labels are
            // reused, and a red one would otherwise stay red for the next sub-account.
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, totals[i].units() < 0 ? QColor(Qt::red) : colorText);
            l->setPalette(pal);
        }
    };
    omple(filaAnterior, 1, 0);
    omple(filaActual, 4, 3);
}

}  // namespace kdtercers
