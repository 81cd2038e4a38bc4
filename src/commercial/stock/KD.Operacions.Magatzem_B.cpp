/*
 * Reads, numbers, saves, browses and deletes the stock movements held as KDLIN rows, and works out
 * the grid they are edited in. Company settings become a column layout in tKDOpcionsMoviment, and
 * that layout later decides which cells GravaMoviment stores and whether ArticlesPerInserir gives
 * each lot a line. A movement travels as text cells, one array per line indexed by item, and turns
 * into typed values when saved. GravaMoviment writes everything in one transaction, and
 * GravaMovimentNou repeats it with a fresh number when the key is taken. Counts are stored as
 * differences against current stock.
 */
#include "KD.Operacions.Magatzem_B.h"

#include "KD.Defs.Funcions.Stock.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <memory>

namespace {

// Literals are decoded as UTF-8 because some of them, such as the message about free "números",
// hold accented letters.
QString L(const char* t) { return QString::fromUtf8(t); }

// Turns a database value into Money whatever type it arrives in. The order of the tests matters:
// Money passes untouched, null becomes zero, floating values are converted as numbers, and the
// rest is read as text with a point as decimal mark, independent of the separator shown on screen.
Money Diners(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.isNull())
        return Money();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return TextAMonedaAmbPunt(v.toString());
}

qint64 Enter(const QVariant& v)
{
    // A Money value counts scaled units, so it is divided back to whole numbers. The division
    // drops decimals toward zero: 7.9 gives 7 and -7.9 gives -7.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().units() / Money::Scale;
    return v.toLongLong();
}

// Callers may pass a null parError when they don't want the reason; the functions here report
// through this helper so that none of them has to test the pointer.
void Falla(QString* parError, const QString& parMotiu)
{
    if (parError != nullptr)
        *parError = parMotiu;
}

// A blank code and the code "0" both mean no article. GravaMoviment still stores a line with such
// a code if it isn't empty, but leaves it out of the existence check, the stock difference and the
// serial numbers.
bool EsArticle(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != QLatin1String("0"); }

// An invalid date shows as an empty cell. The year has two digits and DataDeCella reads it back as
// 1950 to 2049, which is the range a date keeps through the grid.
QString TextData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

// "dd/MM/yy" (or with four digits) as the grid shows dates; invalid when it is not one.
QDate DataDeCella(const QString& t)
{
    const QString s = t.trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(s, QStringLiteral("dd/MM/yy"));
        // Qt places a two-digit year in the 1900s, so years under 50 are moved on a century: 24 is
        // parsed as 1924 and becomes 2024, while 75 stays 1975.
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
    }
    return d;
}

// Boxes as stored in L_ADIC1: a decimal text with "." and no trailing zeros.
QString TextCaixes(Money m)
{
    QString t = MonedaATextAmbPunt(m);
    // Zeros are cut only behind a decimal point, otherwise "100" would shrink to "1". "12.5000"
    // becomes "12.5", and "3.0000" loses its zeros and then the bare point.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.isEmpty() || t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The boxes marker of the further lines of one article in a count.
const QString MarcaCaixes = QString(QChar(2));

// One KDLIN row in typed form, built afresh for each grid line so that nothing carries over from
// the line before. In a count, Quantitat and the boxes in Adic1 hold differences, not the counted
// figures.
struct Fila {
    QDate Data;
    QString Codi, Descripcio, Adic1, Adic2;
    Money Quantitat, Cost;
    int MagatzemE = 0;
    QVariant MagatzemS;  // null outside a transfer
};

// The stock a count line compares against, read in the save's transaction (after the old rows of
// the movement were taken out).
Money ExistenciesFila(dal::Connection& c, dal::Transaction* t, const tKDMoviment& m, const tKDOpcionsMoviment& o,
                      const tKDCellesMoviment& cel, const QString& codi)
{
    // Reads a single figure inside the transaction. No row means zero stock, so counting 5 of a
    // lot that isn't in KDPAR yet books the full 5.
    const auto primer = [&](const QString& sql, const QVariantMap& p) {
        dal::Query q(c, sql, t);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.SetParam(it.key(), it.value());
        return q.Open() && !q.Eof() ? Diners(q.Value(0)) : Money();
    };
    // The narrowest stock that the grid can name is used: the lot if lots are on and their column
    // is visible, then the warehouse, then the article's total.
    if (o.Tracabilitat && o.Columnes[itPartida] >= 0) {
        const QString partida = cel[itPartida].trimmed().toUpper();
        if (!partida.isEmpty())
            return primer(L("SELECT Z_EXISTEN FROM KDPAR WHERE (Z_CODIGO=:c) AND (Z_PARTIDA=:p)"), {{L("c"), codi}, {L("p"), partida}});
        // A line without a lot is compared with the stock that belongs to no lot. With 10 in the
        // article and lots of 3 and 4, that is 3. The join repeats the article row for each lot,
        // so MAX takes its total once instead of adding it up.
        return primer(L("SELECT COALESCE(MAX(A_EXISTEN),0)-COALESCE(SUM(Z_EXISTEN),0) FROM KDART LEFT JOIN KDPAR ON "
                        "(Z_CODIGO=A_CODIGO) WHERE A_CODIGO=:c"),
                      {{L("c"), codi}});
    }
    if (o.MultiMagatzem) {
        // The line's own warehouse cell wins when that column is visible; otherwise the warehouse
        // of the movement applies. Zero or less means the general stock, worked out below as the
        // total minus the numbered warehouses.
        const int w = o.Columnes[itMagatzem] >= 0 ? TextAEnter(cel[itMagatzem]) : m.Magatzem;
        if (w > 0)
            return primer(L("SELECT Y_EXISTEN FROM KDSMA WHERE (Y_CODIGO=:c) AND (Y_ALMACEN=:w)"), {{L("c"), codi}, {L("w"), w}});
        return primer(L("SELECT COALESCE(MAX(A_EXISTEN),0)-COALESCE(SUM(Y_EXISTEN),0) FROM KDART LEFT JOIN KDSMA ON "
                        "(Y_CODIGO=A_CODIGO) WHERE A_CODIGO=:c"),
                      {{L("c"), codi}});
    }
    return primer(L("SELECT COALESCE(A_EXISTEN,0) FROM KDART WHERE A_CODIGO=:c"), {{L("c"), codi}});
}

// Only the code and the description decide. A line with just a quantity or a price counts as empty
// and isn't saved.
bool LiniaBuida(const tKDCellesMoviment& c) { return c[itCodi].trimmed().isEmpty() && c[itDescripcio].trimmed().isEmpty(); }

// The parameter names must match the SetParam calls in GravaMoviment. The statement is prepared
// once and reused, so each parameter has to be set again for every row.
const QString SentenciaInsercio = QStringLiteral(
    "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,"
    "L_ALMACEN_E,L_ALMACEN_S,L_ADIC1,L_ADIC2,L_ST_STOCK,L_USUARIO) VALUES (:pCanal,:pSerie,:pNum,:pLinia,:pData,"
    ":pCodi,:pDesc,:pQuant,:pCost,:pMagE,:pMagS,:pAdic1,:pAdic2,1,:pUsuari)");

}  // namespace

QString NomItemMoviment(int parItem)
{
    // Indexed by item number, so the order of the names must follow the item constants. An index
    // outside the table gives an empty string instead of reading past it.
    static const char* const noms[NumItemsMoviment] = {
        "L_CODIGO",     "L_DESCRIP",   "*MOV_REF_PROV", "*MOV_NUM_FAB",  "*MOV_CONFIG12", "L_FECH_DOC",
        "*MOV_ALMACEN", "*MOV_CAJAS",  "L_ADIC1",       "L_ADIC2",       "",              "*MOV_PARTIDA",
        "*MOV_FECH_PARTIDA", "*MOV_UBICACION", "*MOV_EXI_INI", "L_ALMACEN_S", "L_ALMACEN_E", "*MOV_CANTIDAD",
        "*MOV_PRECIO",  "L_USUARIO",   "*MOV_DESC_ORIG"};
    return parItem >= 0 && parItem < NumItemsMoviment ? L(noms[parItem]) : QString();
}

// Replaces the settings that a movement grid has no column for, so that CalculaColumnesMoviment
// gets combinations it can lay out. The arguments are changed in place.
void AjustaOpcionsVariablesMoviment(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2)
{
    if (par12 == topc12_DescripcioLlarga || par12 == topc12_FormulesCalcul)
        par12 = topc12_ReferenciaProveidor;
    if (par1 == topc1_NumDocument || par1 == topc1_Multidivisa)
        par1 = topc1_Cap;
    if (par2 == topc2_NumDocument || par2 == topc2_Multidivisa)
        par2 = topc2_Cap;
    // Must come last, because the replacements above can themselves leave a variable unused. With
    // par12 and par2 unused and par1 set to topc1_NumDocument, par1 has just become topc1_Cap, so
    // the supplier reference takes the free place.
    if (par12 == topc12_Cap && par1 == topc1_Cap && par2 == topc2_Cap)
        par12 = topc12_ReferenciaProveidor;
}

void DonaOpcionsVariablesMoviment(TKDOpcionsEspecials12& par12, TKDOpcionsEspecials1& par1, TKDOpcionsEspecials2& par2,
                                  tZ72DadesDeThread* parThread)
{
    par12 = DonaTipusVariables12(1, parThread);
    par1 = DonaTipusVariable1(1, parThread);
    par2 = DonaTipusVariable2(1, parThread);
    AjustaOpcionsVariablesMoviment(par12, par1, par2);
}

// Gives each item its column position, or -1 when it is hidden. Positions follow the order of the
// calls below, so moving a call moves a column. With the supplier reference and no transfer, the
// code gets 0, the description 1, the reference 2, the location 3, the opening stock 4 and the
// quantity 5.
tKDColumnesMoviment CalculaColumnesMoviment(bool parTraspas, TKDOpcionsEspecials12 par12, TKDOpcionsEspecials1 par1,
                                            TKDOpcionsEspecials2 par2)
{
    tKDColumnesMoviment c;
    c.fill(-1);
    int seguent = 0;
    const auto mostra = [&](int item) {
        // An item asked for twice keeps its first position. That happens when both variables are
        // set to the date or to the warehouse: they share one column, and no number is skipped.
        if (c[item] < 0)
            c[item] = seguent++;
    };
    mostra(itCodi);
    mostra(itDescripcio);
    if (par12 == topc12_ReferenciaProveidor)
        mostra(itRefProv);
    else if (par12 == topc12_NumFabricacio)
        mostra(itNumFab);
    else if (par12 == topc12_Configurable)
        mostra(itConfig12);
    else if (par12 == topc12_Cap) {
        switch (par1) {
        case topc1_Cap: mostra(itBuida); break;
        case topc1_Data: mostra(itFechDoc); break;
        case topc1_NumMagatzem:
            // A transfer shows its source and destination warehouses in columns of their own, so
            // the single warehouse column is left out there.
            if (!parTraspas)
                mostra(itMagatzem);
            break;
        case topc1_Caixes: mostra(itCaixes); break;
        case topc1_Configurable: mostra(itConfig1); break;
        default: break;
        }
        switch (par2) {
        case topc2_Cap:
            // The place holder is one column even when both variables are unused.
            if (c[itBuida] < 0)
                mostra(itBuida);
            break;
        case topc2_Data: mostra(itFechDoc); break;
        case topc2_NumMagatzem:
            if (!parTraspas)
                mostra(itMagatzem);
            break;
        case topc2_Trazabilitat:
            mostra(itPartida);
            mostra(itDataPartida);
            break;
        case topc2_Configurable: mostra(itConfig2); break;
        default: break;
        }
    }
    mostra(itUbicacio);
    if (!parTraspas) {
        mostra(itExIni);
    } else {
        mostra(itMagInicial);
        mostra(itMagFinal);
    }
    mostra(itQuantitat);
    mostra(itPreu);
    mostra(itUsuari);
    mostra(itDescOrig);
    return c;
}

// Inverse of the layout: finds which item sits in a column. parColumna must be zero or more, since
// hidden items hold -1. A column beyond the last one falls back to the code item.
int DonaItemColumna(int parColumna, const tKDColumnesMoviment& parColumnes)
{
    for (int i = 0; i < NumItemsMoviment; ++i)
        if (parColumnes[i] == parColumna)
            return i;
    return itCodi;
}

// Visible columns are numbered from 0 without gaps, so this count is also one more than the last
// position.
int NumColumnesMoviment(const tKDColumnesMoviment& parColumnes)
{
    int n = 0;
    for (int c : parColumnes)
        if (c >= 0)
            ++n;
    return n;
}

// Gathers the settings once, so that the grid, the save and the insert work with the same layout.
// Usuari stays empty when the global object doesn't exist.
tKDOpcionsMoviment tKDOpcionsMoviment::DeLEmpresa(tZ72DadesDeThread* parThread, bool parTraspas)
{
    tKDOpcionsMoviment o;
    o.MultiMagatzem = MultiMagatzemActiu(parThread);
    o.Caixes = QuantitatCaixesActiva(parThread);
    o.Tracabilitat = TracabilitatActiva(parThread);
    o.NumerosSerie = NumerosFabricacioActius(parThread);
    o.DecimalsQuantitat = DonaDecimalsQuantitat(parThread);
    o.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    TKDOpcionsEspecials12 p12;
    TKDOpcionsEspecials1 p1;
    TKDOpcionsEspecials2 p2;
    DonaOpcionsVariablesMoviment(p12, p1, p2, parThread);
    // The transfer layout needs several warehouses. With a single one, a transfer gets the
    // ordinary columns, with the opening stock in place of the two warehouses.
    o.Columnes = CalculaColumnesMoviment(parTraspas && o.MultiMagatzem, p12, p1, p2);
    return o;
}

// Formats from the integer units, so no floating rounding creeps in. The amount is rounded first
// and the spare digits are cut afterwards: 12.3456 with two decimals is rounded to 12.35, its
// fraction is written as "3500", and the first two digits are kept.
QString TextQuantitatMoviment(Money parQuantitat, int parDecimals)
{
    const int d = qBound(0, parDecimals, 4);
    const Money r = ArrodoneixMoneda(d, parQuantitat);
    const qint64 u = r.units();
    // The sign is set aside and added at the end, because -0.5 has a whole part of 0 and would
    // lose its minus. The test uses the rounded units, so an amount that rounds to zero shows no
    // minus.
    const qint64 a = u < 0 ? -u : u;
    QString t = QString::number(a / Money::Scale);
    // The fraction is padded to four digits before the cut; without the padding, 0.05 would give
    // "500" and read as 0.50.
    if (d > 0)
        t += DonaSeparadorDecimal() + QStringLiteral("%1").arg(a % Money::Scale, 4, 10, QLatin1Char('0')).left(d);
    return u < 0 ? QLatin1Char('-') + t : t;
}

// Movement 15 gives "ALM=15". Locks exclude each other by this text, so code that edits a movement
// has to build the name here for EsborraMovimentsDesDe to notice it.
QString IdBloqueigMoviment(qint64 parNumero) { return L("ALM=") + QString::number(parNumero); }

// Proposes the highest number plus one but doesn't reserve it. Two users can get the same number,
// and GravaMovimentNou settles that when the second save hits the key.
std::optional<qint64> NumeroNouMoviment(dal::Connection& parConnexio, QString* parError)
{
    dal::Query q(parConnexio, L("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE L_CANAL=:CANAL"));
    q.SetParam(L("CANAL"), CanalMoviment);
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return std::nullopt;
    }
    // MAX over no rows still returns one row, holding null, so an empty channel starts at 1. With
    // 41 as the highest number, the result is 42.
    const qint64 n = (q.Eof() || q.Value(0).isNull() ? 0 : Enter(q.Value(0))) + 1;
    if (n > LimitNumeroMoviment) {
        Falla(parError, L("No quedan números de movimiento libres."));
        return std::nullopt;
    }
    return n;
}

// Checks the lines first, then opens the transaction, looks for unknown articles, removes the old
// rows if it replaces a movement, inserts the lines, updates the serial numbers and clears the
// pending rows. Every failure after the start rolls back, so a movement is stored whole or not at
// all. parNumeroPendents is the number the pending rows were kept under, which can differ from
// m.Numero.
tKDErrorMoviment GravaMoviment(dal::Connection& parConnexio, const tKDMoviment& m, const tKDOpcionsMoviment& o,
                               bool parSubstitueix, qint64 parNumeroPendents)
{
    tKDErrorMoviment r;
    const bool recompte = m.Tipus == tKDTipusMoviment::Existencia;
    const bool traspas = m.Tipus == tKDTipusMoviment::Traspas;
    const auto col = [&](int item) { return o.Columnes[item] >= 0; };

    // Works on a copy without the empty lines, so the caller's cells stay as typed even where the
    // boxes are rewritten below.
    QList<tKDCellesMoviment> linies;
    for (const tKDCellesMoviment& c : m.Linies)
        if (!LiniaBuida(c))
            linies << c;

    // A count names each article (lot, warehouse) once: a second line would book the correction twice.
    if (recompte) {
        QHash<QString, int> vistes;
        for (int i = 0; i < linies.size(); ++i) {
            const tKDCellesMoviment& c = linies[i];
            const QString codi = c[itCodi].trimmed().toUpper();
            // Lines without an article may repeat, since no stock difference is worked out for
            // them.
            if (!EsArticle(codi))
                continue;
            // The separator keeps code, lot and warehouse apart, so "A1" with lot "2" and "A" with
            // lot "12" give different keys. Hidden columns add an empty part: a cell the user
            // can't see doesn't tell two lines apart.
            const QString clau = codi + QChar(2) + (col(itPartida) ? c[itPartida].trimmed().toUpper() : QString()) +
                                 QChar(2) + (col(itMagatzem) ? QString::number(TextAEnter(c[itMagatzem])) : QString());
            if (vistes.contains(clau)) {
                r.Resultat = tKDResultatMoviment::LiniaRepetida;
                r.Text = QStringLiteral("La línea %1 repite el artículo %2 de la línea %3: un recuento lo cuenta una sola vez.")
                             .arg(i + 1)
                             .arg(codi)
                             .arg(vistes.value(clau) + 1);
                return r;
            }
            vistes.insert(clau, i);
        }
    }

    // Boxes of a count with lots: the whole article's boxes on its first line, a marker on the rest.
    if (recompte && o.Tracabilitat && col(itPartida) && col(itCaixes)) {
        QHash<QString, int> primera;
        for (int i = 0; i < linies.size(); ++i) {
            const QString codi = linies[i][itCodi].trimmed().toUpper();
            if (!EsArticle(codi))
                continue;
            const int caixes = TextAEnter(linies[i][itCaixes]);
            if (primera.contains(codi)) {
                // Boxes are kept per article and not per lot, so the lines are added up. Two lots
                // with 3 and 2 boxes leave 5 on the first line and the marker on the second, which
                // is stored later as 0. Without the marker, each line would subtract the article's
                // boxes again.
                tKDCellesMoviment& p = linies[primera.value(codi)];
                p[itCaixes] = QString::number(TextAEnter(p[itCaixes]) + caixes);
                linies[i][itCaixes] = MarcaCaixes;
            } else {
                primera.insert(codi, i);
                linies[i][itCaixes] = QString::number(caixes);
            }
        }
    }

    dal::Transaction t(parConnexio);
    // Common exit for failures inside the transaction: rolls back, picks the result and returns
    // it, so callers can write return falla(...).
    const auto falla = [&](const dal::DbError& e) {
        t.Rollback();
        // A taken key gets a result of its own because GravaMovimentNou retries on that one and
        // gives up on other errors.
        r.Resultat = EsClauRepetidaBD(e, parConnexio.engine()) ? tKDResultatMoviment::ClauRepetida
                                                                : tKDResultatMoviment::Error;
        r.Text = r.Resultat == tKDResultatMoviment::ClauRepetida
                     ? QStringLiteral("El movimiento %1 ya existe.").arg(m.Numero)
                     : QStringLiteral("No se ha podido guardar el movimiento; queda como estaba.\n") + e.message;
        return r;
    };
    if (!t.Start())
        return falla(t.LastError());

    // Codes that name no article are listed, not stored.
    {
        dal::Query q(parConnexio, L("SELECT COUNT(*) FROM KDART WHERE A_CODIGO=:c"), &t);
        // Each code is looked up once even if many lines use it, which also keeps repeats out of
        // the list shown to the user.
        QSet<QString> fets;
        for (const tKDCellesMoviment& c : linies) {
            const QString codi = c[itCodi].trimmed().toUpper();
            if (!EsArticle(codi) || fets.contains(codi))
                continue;
            fets.insert(codi);
            q.SetParam(L("c"), codi);
            if (!q.Open())
                return falla(q.LastError());
            if (Enter(q.Value(0)) == 0)
                r.Articles << codi;
        }
        if (!r.Articles.isEmpty()) {
            // Nothing has been written yet; the rollback just closes the transaction. The missing
            // codes go back in r.Articles, in the form that CreaArticlesInexistents takes as its
            // list.
            t.Rollback();
            r.Resultat = tKDResultatMoviment::ArticlesInexistents;
            r.Text = QStringLiteral("Estos artículos no existen: %1").arg(r.Articles.join(QStringLiteral(", ")));
            return r;
        }
    }

    // The old rows must go before the inserts, whose line numbers start again at 1 and would clash
    // with them, and before ExistenciesFila reads the stock for a count.
    if (parSubstitueix) {
        dal::Query esb(parConnexio, L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNum)"), &t);
        esb.SetParam(L("pCanal"), CanalMoviment);
        esb.SetParam(L("pSerie"), SerieMoviment);
        esb.SetParam(L("pNum"), m.Numero);
        if (!esb.Exec())
            return falla(esb.LastError());
    }

    dal::Query ins(parConnexio, SentenciaInsercio, &t);
    QStringList serieEntra, serieSurt;
    int numLinia = 0;
    for (const tKDCellesMoviment& c : linies) {
        Fila f;
        // The movement's date and warehouse are the starting values; a visible date or warehouse
        // cell replaces them for its own line.
        f.Data = m.Data;
        f.MagatzemE = o.MultiMagatzem ? m.Magatzem : 0;
        // Zero instead of null marks the row as a transfer even when no source warehouse column is
        // visible. LlegeixMoviment tells the two kinds apart by this.
        if (traspas)
            f.MagatzemS = 0;
        const QString codi = c[itCodi].trimmed().toUpper();
        f.Codi = codi;
        for (int item = 0; item < NumItemsMoviment; ++item) {
            // Hidden cells have to be skipped: LlegeixMoviment fills the serial number, boxes, lot
            // and configurable cells from the same two columns, and a hidden one would overwrite
            // the value that the user sees.
            if (!col(item))
                continue;
            const QString v = c[item];
            switch (item) {
            case itDescripcio: f.Descripcio = v.trimmed().left(30); break;
            case itNumFab:
            case itConfig12:
                // One text is split over two columns of eight characters: "ABC1234567" is stored
                // as "ABC12345" and "67". Anything after the sixteenth character is dropped.
                f.Adic1 = v.left(8).trimmed();
                f.Adic2 = v.mid(8, 8).trimmed();
                break;
            case itFechDoc:
                // A cell that isn't a date leaves the movement's date in place.
                if (DataDeCella(v).isValid())
                    f.Data = DataDeCella(v);
                break;
            case itMagatzem: f.MagatzemE = TextAEnter(v); break;
            case itCaixes:
                if (recompte && v == MarcaCaixes) {
                    f.Adic1 = QStringLiteral("0");
                } else if (recompte && EsArticle(codi)) {
                    // The counted boxes are stored as a difference from the article's boxes: 5
                    // counted against 8 on record gives "-3".
                    dal::Query q(parConnexio, L("SELECT COALESCE(A_CAJ_EXI,0) FROM KDART WHERE A_CODIGO=:c"), &t);
                    q.SetParam(L("c"), codi);
                    if (!q.Open())
                        return falla(q.LastError());
                    f.Adic1 = TextCaixes(TextAMoneda(v) - (q.Eof() ? Money() : Diners(q.Value(0))));
                } else {
                    f.Adic1 = v.trimmed().isEmpty() ? QString() : TextCaixes(TextAMoneda(v));
                }
                break;
            case itConfig1: f.Adic1 = v.trimmed().left(8); break;
            case itConfig2: f.Adic2 = v.trimmed().left(8); break;
            case itPartida: f.Adic2 = v.trimmed().toUpper().left(13); break;
            case itMagInicial: f.MagatzemS = TextAEnter(v); break;
            case itMagFinal: f.MagatzemE = TextAEnter(v); break;
            case itQuantitat:
                f.Quantitat = TextAMoneda(v);
                // Turns the counted amount into the correction to book: 12 counted with 10 in
                // stock gives 2, and 7 counted gives -3. Lines without an article keep the amount
                // as typed.
                if (recompte && EsArticle(codi))
                    f.Quantitat = f.Quantitat - ExistenciesFila(parConnexio, &t, m, o, c, codi);
                break;
            case itPreu: f.Cost = TextAMoneda(v); break;
            default: break;
            }
        }
        ins.SetParam(L("pCanal"), CanalMoviment);
        ins.SetParam(L("pSerie"), SerieMoviment);
        ins.SetParam(L("pNum"), m.Numero);
        // Lines are renumbered from 1 in grid order, so removed or empty lines leave no gaps and
        // LlegeixMoviment returns the same order.
        ins.SetParam(L("pLinia"), ++numLinia);
        ins.SetParam(L("pData"), f.Data.isValid() ? QVariant(f.Data) : QVariant());
        // A missing code is stored as null and not as empty text.
        ins.SetParam(L("pCodi"), codi.isEmpty() ? QVariant() : QVariant(codi));
        ins.SetParam(L("pDesc"), f.Descripcio);
        ins.SetParam(L("pQuant"), QVariant::fromValue(f.Quantitat));
        ins.SetParam(L("pCost"), QVariant::fromValue(f.Cost));
        ins.SetParam(L("pMagE"), f.MagatzemE);
        ins.SetParam(L("pMagS"), f.MagatzemS);
        ins.SetParam(L("pAdic1"), f.Adic1);
        ins.SetParam(L("pAdic2"), f.Adic2);
        ins.SetParam(L("pUsuari"), o.Usuari.left(10));
        if (!ins.Exec())
            return falla(ins.LastError());
        if (!traspas && o.NumerosSerie && col(itNumFab) && EsArticle(codi)) {
            // The number as stored over the two variables.
            const QString numero = (f.Adic1.leftJustified(8, u' ', true) + f.Adic2).trimmed();
            if (!numero.isEmpty()) {
                const QString clau = codi + QChar(2) + numero;
                if (f.Quantitat > Money()) {
                    if (!serieEntra.contains(clau))
                        serieEntra << clau;
                    serieSurt.removeAll(clau);
                } else {
                    if (!serieSurt.contains(clau))
                        serieSurt << clau;
                    serieEntra.removeAll(clau);
                }
            }
        }
    }

    // Serial numbers now in stock and those that left.
    if (!serieSurt.isEmpty() || !serieEntra.isEmpty()) {
        dal::Query surt(parConnexio, L("DELETE FROM KDNFA WHERE (D_CODIGO=:c) AND (D_NUMFAB=:n)"), &t);
        for (const QString& k : serieSurt) {
            surt.SetParam(L("c"), k.section(QChar(2), 0, 0));
            // Takes everything after the first separator, so the number comes back whole.
            surt.SetParam(L("n"), k.section(QChar(2), 1));
            if (!surt.Exec())
                return falla(surt.LastError());
        }
        dal::Query hiEs(parConnexio, L("SELECT COUNT(*) FROM KDNFA WHERE (D_CODIGO=:c) AND (D_NUMFAB=:n)"), &t);
        dal::Query entra(parConnexio, L("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES (:c,:n)"), &t);
        for (const QString& k : serieEntra) {
            // Both statements take the same two parameters, so they are set together before the
            // check and the insert.
            for (dal::Query* q : {&hiEs, &entra}) {
                q->SetParam(L("c"), k.section(QChar(2), 0, 0));
                q->SetParam(L("n"), k.section(QChar(2), 1));
            }
            if (!hiEs.Open())
                return falla(hiEs.LastError());
            // The number may already be registered, for instance when a movement is saved again,
            // so it is inserted only if absent.
            if (Enter(hiEs.Value(0)) == 0 && !entra.Exec())
                return falla(entra.LastError());
        }
    }

    // This movement's pending rows go with the save; the user's other open movements keep theirs.
    try {
        EsborraMovimentsUsuari(CanalMoviment, SerieMoviment, int(m.Numero), &t);
        // After a retry the movement has a new number while its pending rows still sit under the
        // first one, so both are cleared.
        if (parNumeroPendents > 0 && parNumeroPendents != m.Numero)
            EsborraMovimentsUsuari(CanalMoviment, SerieMoviment, int(parNumeroPendents), &t);
    } catch (const std::exception& e) {
        dal::DbError err;
        err.kind = dal::ErrorKind::Other;
        err.message = QString::fromUtf8(e.what());
        return falla(err);
    }
    if (!t.Commit())
        return falla(t.LastError());
    return r;
}

// Saves under the proposed number and, while that number is taken, asks for another. There are up
// to four saves: the first and three retries. parMoviment.Numero is changed on the way, so the
// caller finds the last number tried in it.
tKDErrorMoviment GravaMovimentNou(dal::Connection& parConnexio, tKDMoviment& parMoviment, const tKDOpcionsMoviment& parOpcions)
{
    // Kept aside because Numero changes in the loop, while the pending rows stay under the number
    // the movement was opened with.
    const qint64 pendents = parMoviment.Numero;
    tKDErrorMoviment r = GravaMoviment(parConnexio, parMoviment, parOpcions, false, pendents);
    for (int intent = 0; intent < 3 && r.Resultat == tKDResultatMoviment::ClauRepetida; ++intent) {
        QString error;
        const auto n = NumeroNouMoviment(parConnexio, &error);
        if (!n) {
            r.Resultat = tKDResultatMoviment::SenseNumeros;
            r.Text = error.isEmpty() ? QStringLiteral("No quedan números de movimiento libres.") : error;
            return r;
        }
        parMoviment.Numero = *n;
        r = GravaMoviment(parConnexio, parMoviment, parOpcions, false, pendents);
    }
    // Replaces the message about an existing number, which would mislead here: the user didn't
    // choose the number, and trying again can work.
    if (r.Resultat == tKDResultatMoviment::ClauRepetida)
        r.Text = QStringLiteral("Otros usuarios están tomando los números de movimiento; no se ha guardado. "
                                "Vuelva a intentarlo.");
    return r;
}

// Codes are trimmed, put in upper case and taken once each; "0", blanks and articles that already
// exist are passed over, so the list may hold any of them. An empty result of that filter still
// returns true.
bool CreaArticlesInexistents(dal::Connection& parConnexio, const QStringList& parCodis, QString* parError,
                             const std::function<bool(const QString&)>& parCrea)
{
    // The codes that are missing, read first; each is then created on its own (the predefined
    // values' creation runs its own transaction).
    QStringList falten;
    {
        dal::Transaction t(parConnexio);
        if (!t.Start()) {
            Falla(parError, t.LastError().message);
            return false;
        }
        dal::Query hiEs(parConnexio, L("SELECT COUNT(*) FROM KDART WHERE A_CODIGO=:c"), &t);
        for (const QString& c : parCodis) {
            const QString codi = c.trimmed().toUpper();
            if (!EsArticle(codi) || falten.contains(codi))
                continue;
            hiEs.SetParam(L("c"), codi);
            if (!hiEs.Open()) {
                Falla(parError, hiEs.LastError().message);
                t.Rollback();
                return false;
            }
            if (Enter(hiEs.Value(0)) == 0)
                falten << codi;
            hiEs.Close();
        }
        if (!t.Commit()) {
            Falla(parError, t.LastError().message);
            return false;
        }
    }
    if (parCrea) {
        // Stops at the first article that can't be created. This function doesn't undo the ones
        // created before it.
        for (const QString& codi : std::as_const(falten))
            if (!parCrea(codi)) {
                Falla(parError, QStringLiteral("No se ha podido crear el artículo %1.").arg(codi));
                return false;
            }
        return true;
    }
    // Without a callback the bare articles go in together: one failure rolls back the whole group.
    // The code, cut to 30 characters, serves as the description.
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        Falla(parError, t.LastError().message);
        return false;
    }
    dal::Query ins(parConnexio, L("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES (:c,:d)"), &t);
    for (const QString& codi : std::as_const(falten)) {
        ins.SetParam(L("c"), codi);
        ins.SetParam(L("d"), codi.left(30));
        if (!ins.Exec()) {
            Falla(parError, ins.LastError().message);
            t.Rollback();
            return false;
        }
    }
    if (!t.Commit()) {
        Falla(parError, t.LastError().message);
        return false;
    }
    return true;
}

// Rebuilds the grid cells from the stored rows. A failed query and a number without rows both give
// nullopt. The opening stock cell isn't filled, because KDLIN doesn't keep it.
std::optional<tKDMoviment> LlegeixMoviment(dal::Connection& parConnexio, qint64 parNumero, const tKDOpcionsMoviment& o)
{
    // One query for the whole movement, the article and lot columns beside each row.
    dal::Query q(parConnexio,
                 L("SELECT L_LINEA,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_P_UNIT,L_ALMACEN_E,L_ALMACEN_S,L_ADIC1,"
                   "L_ADIC2,L_USUARIO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,Z_FECHA FROM KDLIN "
                   "LEFT JOIN KDART ON (A_CODIGO=L_CODIGO) "
                   "LEFT JOIN KDPAR ON (Z_CODIGO=L_CODIGO) AND (Z_PARTIDA=L_ADIC2) "
                   "WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNum) ORDER BY L_LINEA"));
    q.SetParam(L("pCanal"), CanalMoviment);
    q.SetParam(L("pSerie"), SerieMoviment);
    q.SetParam(L("pNum"), parNumero);
    if (!q.Open() || q.Eof())
        return std::nullopt;
    tKDMoviment m;
    m.Numero = parNumero;
    bool primera = true;
    for (; !q.Eof(); q.Next()) {
        const auto t = [&](int i) { return q.Value(i).isNull() ? QString() : q.Value(i).toString().trimmed(); };
        const QString adic1 = q.Value(8).toString(), adic2 = q.Value(9).toString();
        // The heading isn't stored apart; date, warehouse, user and type are taken from the first
        // line.
        if (primera) {
            m.Data = q.Value(1).toDate();
            m.Magatzem = int(Enter(q.Value(6)));
            m.Usuari = t(10);
            // A null source warehouse means an adjustment. A saved count also comes back as one,
            // since its rows hold differences and no longer the counted amounts.
            m.Tipus = q.Value(7).isNull() ? tKDTipusMoviment::Regularitzacio : tKDTipusMoviment::Traspas;
            primera = false;
        }
        tKDCellesMoviment c;
        c[itCodi] = t(2);
        c[itDescripcio] = t(3);
        c[itRefProv] = t(12);
        // The first part is padded to eight characters so that GravaMoviment splits the text at
        // the same place again. "AB" and "77" come back as "AB", six spaces and "77"; joined
        // directly, a new save would put all four in the first column.
        c[itNumFab] = adic1.trimmed().isEmpty() && adic2.trimmed().isEmpty()
                          ? QString()
                          : adic1.leftJustified(8, u' ', true) + adic2.trimmed();
        c[itConfig12] = c[itNumFab];
        c[itFechDoc] = TextData(q.Value(1).toDate());
        c[itMagatzem] = QString::number(Enter(q.Value(6)));
        // Stored with a point, shown with the display separator. An empty value stays empty, so it
        // can be told from a real 0.
        c[itCaixes] = adic1.trimmed().isEmpty() ? QString() : TextAMonedaAmbPunt(adic1.trimmed()) == Money() ? QStringLiteral("0")
                                                                   : TextCaixes(TextAMonedaAmbPunt(adic1.trimmed())).replace(u'.', DonaSeparadorDecimal());
        // The same two stored values also fill the configurable and lot cells; the layout decides
        // which reading is shown.
        c[itConfig1] = adic1.trimmed();
        c[itConfig2] = adic2.trimmed();
        c[itPartida] = adic2.trimmed();
        c[itDataPartida] = c[itPartida].isEmpty() ? QString() : TextData(q.Value(15).toDate());
        c[itUbicacio] = t(13);
        c[itMagInicial] = q.Value(7).isNull() ? QString() : QString::number(Enter(q.Value(7)));
        c[itMagFinal] = QString::number(Enter(q.Value(6)));
        c[itQuantitat] = TextQuantitatMoviment(Diners(q.Value(4)), o.DecimalsQuantitat);
        Money cost = Diners(q.Value(5));
        // A line saved without a cost shows the article's A_P_C_PROM instead; if that is zero too,
        // the cell stays empty.
        if (cost == Money())
            cost = Diners(q.Value(14));
        c[itPreu] = cost == Money() ? QString() : TextQuantitatMoviment(cost, 4);
        c[itUsuari] = t(10);
        c[itDescOrig] = t(11);
        m.Linies << c;
    }
    return m;
}

// Finds the number to go to by comparison, not by adding one, so gaps left by deleted movements
// are jumped over: from 5, with 3, 5 and 9 stored, next gives 9 and previous gives 3.
std::optional<qint64> MouMoviment(dal::Connection& parConnexio, qint64 parNumero, tKDMouMoviment parMoviment)
{
    QString sql;
    switch (parMoviment) {
    case tKDMouMoviment::Primer: sql = L("SELECT MIN(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"); break;
    case tKDMouMoviment::Ultim: sql = L("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie)"); break;
    case tKDMouMoviment::Seguent:
        sql = L("SELECT MIN(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC>:pNum)");
        break;
    case tKDMouMoviment::Anterior:
        sql = L("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC<:pNum)");
        break;
    }
    dal::Query q(parConnexio, sql);
    q.SetParam(L("pCanal"), CanalMoviment);
    q.SetParam(L("pSerie"), SerieMoviment);
    // The first and last queries have no :pNum, so it is bound just for the two that use it.
    if (parMoviment == tKDMouMoviment::Seguent || parMoviment == tKDMouMoviment::Anterior)
        q.SetParam(L("pNum"), parNumero);
    // MIN and MAX return a row with null when nothing matches, which is how the end of the list
    // shows up.
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return std::nullopt;
    return Enter(q.Value(0));
}

bool EsborraMoviment(dal::Connection& parConnexio, qint64 parNumero, QString* parError)
{
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        Falla(parError, t.LastError().message);
        return false;
    }
    dal::Query q(parConnexio, L("DELETE FROM KDLIN WHERE (L_CANAL=:pCanal) AND (L_SERIE=:pSerie) AND (L_NUM_DOC=:pNum)"), &t);
    q.SetParam(L("pCanal"), CanalMoviment);
    q.SetParam(L("pSerie"), SerieMoviment);
    q.SetParam(L("pNum"), parNumero);
    // The commit runs only if the delete worked. The message comes from the query if it holds an
    // error, and otherwise from the transaction.
    if (!q.Exec() || !t.Commit()) {
        Falla(parError, QStringLiteral("No se ha podido eliminar el movimiento; queda como estaba.\n") +
                            (q.LastError().isError() ? q.LastError().message : t.LastError().message));
        t.Rollback();
        return false;
    }
    return true;
}

// Counts lines, not movements. A failed query gives 0, the same answer as having none.
qint64 LiniesMovimentsDesDe(dal::Connection& parConnexio, qint64 parDesDe)
{
    dal::Query q(parConnexio, L("SELECT COUNT(*) FROM KDLIN WHERE (L_CANAL=:par0) AND (L_NUM_DOC>=:P1)"));
    q.SetParam(L("par0"), CanalMoviment);
    q.SetParam(L("P1"), parDesDe);
    return q.Open() && !q.Eof() ? Enter(q.Value(0)) : 0;
}

// Deletes every movement from parDesDe on, or none. It lists the numbers, locks each one and
// deletes them in a single statement; the first lock refused ends the call before anything is
// touched.
bool EsborraMovimentsDesDe(dal::Connection& parConnexio, qint64 parDesDe, QString* parError)
{
    QList<qint64> numeros;
    {
        dal::Query q(parConnexio,
                     L("SELECT DISTINCT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:par0) AND (L_NUM_DOC>=:P1) ORDER BY L_NUM_DOC"));
        q.SetParam(L("par0"), CanalMoviment);
        q.SetParam(L("P1"), parDesDe);
        if (!q.Open()) {
            Falla(parError, q.LastError().message);
            return false;
        }
        for (; !q.Eof(); q.Next())
            numeros << Enter(q.Value(0));
    }
    // Nobody may start changing one of them while they go; one held elsewhere refuses the whole delete.
    const QString usuari = ExisteixGLOB() ? GLOB().LUsuari().left(10) : QString();
    // Declared before the transaction, so the lock objects are destroyed after it and are still
    // held when the commit is done. Leaving early through a return drops the ones gathered so far.
    std::vector<std::unique_ptr<tZ72BDLock>> bloqueigs;
    for (qint64 n : numeros) {
        auto b = std::make_unique<tZ72BDLock>();
        if (!b->Get_Lock(IdBloqueigMoviment(n), tZ72BD_Empresa, usuari)) {
            // Asks who holds the lock, to name that user in the message; the other text is used
            // when no name comes back.
            const QString qui = b->Get_QuiBloqueja(IdBloqueigMoviment(n), tZ72BD_Empresa).trimmed();
            Falla(parError, qui.isEmpty()
                                ? QStringLiteral("Otro usuario está modificando el movimiento %1; no se ha borrado nada.").arg(n)
                                : QStringLiteral("El usuario %1 está modificando el movimiento %2; no se ha borrado nada.")
                                      .arg(qui)
                                      .arg(n));
            return false;
        }
        bloqueigs.push_back(std::move(b));
    }
    dal::Transaction t(parConnexio);
    if (!t.Start()) {
        Falla(parError, t.LastError().message);
        return false;
    }
    dal::Query d(parConnexio, L("DELETE FROM KDLIN WHERE (L_CANAL=:par0) AND (L_NUM_DOC>=:P1)"), &t);
    d.SetParam(L("par0"), CanalMoviment);
    d.SetParam(L("P1"), parDesDe);
    if (!d.Exec() || !t.Commit()) {
        Falla(parError, d.LastError().isError() ? d.LastError().message : t.LastError().message);
        t.Rollback();
        return false;
    }
    return true;
}

// Splits an article's stock and exits by warehouse. The general line, if there is one, comes first
// and the numbered warehouses follow in order. An unknown article or a failed query gives an empty
// list.
QList<tKDSituacioMagatzem> SituacioMagatzems(dal::Connection& parConnexio, const QString& parCodi)
{
    QList<tKDSituacioMagatzem> r;
    dal::Query a(parConnexio, L("SELECT COALESCE(A_EXISTEN,0),COALESCE(A_SAL_ANU,0) FROM KDART WHERE A_CODIGO=:c"));
    a.SetParam(L("c"), parCodi.trimmed().toUpper());
    if (!a.Open() || a.Eof())
        return r;
    const Money totalExist = Diners(a.Value(0)), totalSort = Diners(a.Value(1));
    dal::Query y(parConnexio, L("SELECT Y_ALMACEN,COALESCE(Y_EXISTEN,0),COALESCE(Y_SAL_ANU,0) FROM KDSMA "
                                "WHERE Y_CODIGO=:c ORDER BY Y_ALMACEN"));
    y.SetParam(L("c"), parCodi.trimmed().toUpper());
    if (!y.Open())
        return r;
    QList<tKDSituacioMagatzem> numerats;
    Money sumaExist, sumaSort;
    for (; !y.Eof(); y.Next()) {
        tKDSituacioMagatzem s;
        s.Magatzem = int(Enter(y.Value(0)));
        s.Existencies = Diners(y.Value(1));
        s.Sortides = Diners(y.Value(2));
        // Warehouse 0 is the general one, worked out below as a remainder; adding its row here
        // would count it twice.
        if (s.Magatzem == 0)
            continue;
        sumaExist += s.Existencies;
        sumaSort += s.Sortides;
        numerats << s;
    }
    tKDSituacioMagatzem general;
    // What the numbered warehouses don't explain belongs to the general one: with 10 in total and
    // 3 and 4 in warehouses 1 and 2, it gets 3.
    general.Existencies = totalExist - sumaExist;
    general.Sortides = totalSort - sumaSort;
    // Without stock or exits in numbered warehouses the general line is left out.
    if (sumaExist != Money() || sumaSort != Money())
        r << general;
    r << numerats;
    return r;
}

void LimitsArticles(dal::Connection& parConnexio, QString& parMinim, QString& parMaxim)
{
    // MIN and MAX: an ORDER BY inside a derived table is ignored by MySQL/MariaDB.
    dal::Query q(parConnexio, L("SELECT MIN(A_CODIGO),MAX(A_CODIGO) FROM KDART WHERE A_CODIGO<>:zero"));
    q.SetParam(L("zero"), QStringLiteral("0"));
    // Cleared first, so both limits come back empty when the query fails or there are no articles.
    parMinim.clear();
    parMaxim.clear();
    if (q.Open() && !q.Eof()) {
        parMinim = q.Value(0).toString().trimmed();
        parMaxim = q.Value(1).toString().trimmed();
    }
}

namespace {

// With lots in the grid (one warehouse) every lot of an article is a line of its own.
bool LiniaPerPartida(const tKDOpcionsMoviment& o) { return o.Tracabilitat && o.Columnes[itPartida] >= 0 && !o.MultiMagatzem; }

// The insert's condition read against the columns of its tables (as the engine names them).
tZ72ExpressioUsuari LlegeixCondicioInsercio(dal::Connection& parConnexio, const QString& parCondicio,
                                            const tKDOpcionsMoviment& o)
{
    QStringList columnes;
    for (const QString& taula : TaulesCondicioInsercio(o)) {
        // The condition 1=0 brings back no rows, just the column names. A table that can't be
        // opened adds no names.
        dal::Query q(parConnexio, L("SELECT * FROM ") + taula + L(" WHERE 1=0"));
        if (!q.Open())
            continue;
        for (int i = 0; i < q.FieldCount(); ++i)
            columnes << q.FieldName(i).trimmed().toUpper();
    }
    return LlegeixExpressioUsuari(parCondicio, columnes, parConnexio.engine(), L("COND"));
}

}  // namespace

// These must be the tables that ArticlesPerInserir joins for the same options; a condition on a
// column of another table wouldn't run there. KDPAR is included only when each lot has its own
// line.
QStringList TaulesCondicioInsercio(const tKDOpcionsMoviment& o)
{
    return LiniaPerPartida(o) ? QStringList{L("KDART"), L("KDPAR")} : QStringList{L("KDART")};
}

// Lets a condition be checked before the insert runs. A blank one is valid and gives no error.
QString ErrorCondicioInsercio(dal::Connection& parConnexio, const tKDCriteriInsercio& c, const tKDOpcionsMoviment& o)
{
    if (c.Condicio.trimmed().isEmpty())
        return QString();
    const tZ72ExpressioUsuari e = LlegeixCondicioInsercio(parConnexio, c.Condicio, o);
    return e.Ok ? QString() : e.Error;
}

// Builds one query from the order, the range, the user's condition and the stock to show, and
// turns its rows into grid lines with quantity zero. Errors give an empty list plus parError,
// which is how they differ from a search that finds nothing.
QList<tKDCellesMoviment> ArticlesPerInserir(dal::Connection& parConnexio, const tKDCriteriInsercio& c,
                                             const tKDOpcionsMoviment& o, QString* parError)
{
    tZ72ExpressioUsuari expressio;
    if (!c.Condicio.trimmed().isEmpty()) {
        expressio = LlegeixCondicioInsercio(parConnexio, c.Condicio, o);
        if (!expressio.Ok) {
            Falla(parError, expressio.Error);
            return {};
        }
    }
    QString camp, ordre;
    // The chosen order also picks the column that the range applies to. The article code closes
    // each ordering, so rows of one article stay together, which the lot lines below depend on.
    switch (c.Ordre.unicode()) {
    case u'U': camp = L("A_UBICACIO"); ordre = L("A_UBICACIO,A_CODIGO"); break;
    case u'S': camp = L("A_SECCION"); ordre = L("A_SECCION,A_CODIGO"); break;
    default: camp = L("A_CODIGO"); ordre = L("A_CODIGO"); break;
    }
    const bool numeric = c.Ordre == u'S';
    const bool ambInicial = !c.Inicial.trimmed().isEmpty(), ambFinal = !c.Final.trimmed().isEmpty();
    QString condicio;
    if (ambInicial || ambFinal) {
        QStringList termes;
        if (ambInicial)
            termes << L("(") + camp + L(">=:par0)");
        if (ambFinal)
            termes << L("(") + camp + L("<=:par1)");
        // Each optional part ends in AND because a fixed condition always follows. Ordered by
        // location with just an end value, it reads ((A_UBICACIO<=:par1) OR (A_UBICACIO IS NULL))
        // AND.
        condicio = L("(") + termes.join(L(" AND "));
        // A range open at its start also takes the articles without a value.
        if (c.Ordre != u'C' && !ambInicial)
            condicio += L(" OR (") + camp + L(" IS NULL)");
        condicio += L(") AND ");
    }
    if (expressio.Ok)
        condicio += L("(") + expressio.SQL + L(") AND ");
    QString sql;
    const bool perMagatzem = o.MultiMagatzem && c.Magatzem > 0;
    // Can't be true together with perMagatzem, since lot lines require a single warehouse. That is
    // why the first branch needs no :alm parameter.
    const bool perPartida = LiniaPerPartida(o);
    if (perPartida)
        sql = L("SELECT A_CODIGO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,COALESCE(A_EXISTEN,0),Z_PARTIDA,Z_FECHA,"
                "COALESCE(Z_EXISTEN,0) FROM KDART LEFT JOIN KDPAR ON (Z_CODIGO=A_CODIGO) WHERE ");
    else if (perMagatzem)
        sql = L("SELECT A_CODIGO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,COALESCE(Y_EXISTEN,0) FROM KDART "
                "LEFT JOIN KDSMA ON (Y_CODIGO=A_CODIGO) AND (Y_ALMACEN=:alm) WHERE ");
    else if (o.MultiMagatzem)
        sql = L("SELECT A_CODIGO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,COALESCE(MAX(A_EXISTEN),0)-COALESCE(SUM(Y_EXISTEN),0) "
                "FROM KDART LEFT JOIN KDSMA ON (Y_CODIGO=A_CODIGO) WHERE ");
    else
        sql = L("SELECT A_CODIGO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,COALESCE(A_EXISTEN,0) FROM KDART WHERE ");
    // Leaves out article "0" and two special locations; COALESCE keeps articles with no location,
    // which NOT IN would drop on a null.
    sql += condicio + L("(A_CODIGO<>'0') AND (COALESCE(A_UBICACIO,'') NOT IN ('00000','00 00'))");
    // Needed for the SUM over warehouses. A_SECCION isn't selected but must be grouped as well,
    // because the rows may be ordered by it.
    if (o.MultiMagatzem && !perMagatzem)
        sql += L(" GROUP BY A_CODIGO,A_DESCRIP,A_REF_PROV,A_UBICACIO,A_P_C_PROM,A_SECCION");
    sql += L(" ORDER BY ") + ordre;
    if (perPartida)
        sql += L(",Z_PARTIDA,Z_FECHA");
    dal::Query q(parConnexio, sql);
    // The section is compared as a number, while the code and the location are compared as upper
    // case text.
    const auto valor = [&](const QString& t) { return numeric ? QVariant(TextAEnter(t)) : QVariant(t.trimmed().toUpper()); };
    if (ambInicial)
        q.SetParam(L("par0"), valor(c.Inicial));
    if (ambFinal)
        q.SetParam(L("par1"), valor(c.Final));
    if (perMagatzem)
        q.SetParam(L("alm"), c.Magatzem);
    for (auto it = expressio.Parametres.constBegin(); it != expressio.Parametres.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    QList<tKDCellesMoviment> r;
    if (!q.Open()) {
        Falla(parError, q.LastError().message);
        return r;
    }
    for (; !q.Eof(); q.Next()) {
        tKDCellesMoviment l;
        l[itCodi] = q.Value(0).toString().trimmed();
        l[itDescripcio] = q.Value(1).toString().trimmed();
        l[itDescOrig] = l[itDescripcio];
        l[itRefProv] = q.Value(2).toString().trimmed();
        l[itUbicacio] = q.Value(3).toString().trimmed();
        const Money cost = Diners(q.Value(4));
        l[itPreu] = cost == Money() ? QString() : TextQuantitatMoviment(cost, 4);
        l[itExIni] = TextQuantitatMoviment(Diners(q.Value(5)), o.DecimalsQuantitat);
        // The opening stock is shown beside it, but the quantity starts at zero for the user to
        // fill in.
        l[itQuantitat] = TextQuantitatMoviment(Money(), o.DecimalsQuantitat);
        l[itUsuari] = o.Usuari;
        if (perPartida) {
            // Each lot with its own stock, then one line without lot holding the article's total
            // (an article without lots has only that line).
            const QString partida = q.Value(6).toString().trimmed();
            // Every row of an article ends by adding its line without lot, so the one from the
            // previous row is taken away first. With lots L1 and L2 the list goes from L1, total
            // to L1, L2, total.
            if (!r.isEmpty() && r.last()[itCodi] == l[itCodi] && r.last()[itPartida].isEmpty())
                r.removeLast();
            if (!partida.isEmpty()) {
                tKDCellesMoviment lot = l;
                lot[itPartida] = partida;
                const QDate data = q.Value(7).toDate();
                lot[itDataPartida] = data.isValid() ? data.toString(L("dd/MM/yy")) : QString();
                lot[itExIni] = TextQuantitatMoviment(Diners(q.Value(8)), o.DecimalsQuantitat);
                r << lot;
            }
        }
        r << l;
    }
    return r;
}

// Lists the components of a composed article as movement lines, each quantity multiplied by
// parQuantitat. Only one level is opened: a component that has components of its own stays a
// single line. Nothing found and a failed query both give an empty list.
QList<tKDCellesMoviment> DesglossaEscandall(dal::Connection& parConnexio, const QString& parCodi, Money parQuantitat,
                                            const tKDOpcionsMoviment& o, bool parTraspas, int parMagatzem)
{
    QList<tKDCellesMoviment> r;
    dal::Query q(parConnexio, L("SELECT A_CODIGO,A_UBICACIO,A_P_C_PROM,E_DESCRIP,E_REF_PROV,E_CANT_SIM,E_LINEA,A_EXISTEN "
                                "FROM KDESC LEFT JOIN KDART ON E_COD_SIM=A_CODIGO WHERE E_COD_COM=:codigo ORDER BY E_LINEA"));
    q.SetParam(L("codigo"), parCodi.trimmed().toUpper());
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next()) {
        tKDCellesMoviment l;
        // The code comes from KDART, so a component missing there has an empty code but keeps the
        // description from KDESC.
        l[itCodi] = q.Value(0).toString().trimmed();
        l[itUbicacio] = q.Value(1).toString().trimmed();
        const Money cost = Diners(q.Value(2));
        l[itPreu] = cost == Money() ? QString() : TextQuantitatMoviment(cost, 4);
        l[itDescripcio] = q.Value(3).toString().trimmed();
        l[itDescOrig] = l[itDescripcio];
        l[itRefProv] = q.Value(4).toString().trimmed();
        const Money quantitat = ArrodoneixMoneda(4, MultiplicaMoneda(Diners(q.Value(5)), parQuantitat));
        // Four decimals are shown when the product has a fraction, whatever the setting, so no
        // part of it is lost in the cell. With none configured, 0.25 times 3 shows 0.7500 and 2
        // times 3 shows 6.
        l[itQuantitat] = TextQuantitatMoviment(quantitat, qMax(o.DecimalsQuantitat, quantitat.units() % Money::Scale ? 4 : 0));
        const QString ubicacio = l[itUbicacio];
        // A transfer has no opening stock column, and the two locations that ArticlesPerInserir
        // leaves out get no figure here either.
        if (!parTraspas && ubicacio != QLatin1String("00000") && ubicacio != QLatin1String("00 00")) {
            // With a numbered warehouse the figure is that warehouse's stock, and a missing row
            // counts as zero; otherwise it is the article's total.
            if (o.MultiMagatzem && parMagatzem > 0) {
                dal::Query y(parConnexio, L("SELECT Y_EXISTEN FROM KDSMA WHERE (Y_CODIGO=:c) AND (Y_ALMACEN=:w)"));
                y.SetParam(L("c"), l[itCodi]);
                y.SetParam(L("w"), parMagatzem);
                l[itExIni] = TextQuantitatMoviment(y.Open() && !y.Eof() ? Diners(y.Value(0)) : Money(), o.DecimalsQuantitat);
            } else {
                l[itExIni] = TextQuantitatMoviment(Diners(q.Value(7)), o.DecimalsQuantitat);
            }
        }
        l[itUsuari] = o.Usuari;
        r << l;
    }
    return r;
}

// Items without a name here, such as the placeholder column, give an empty string, and
// ItemACopiarMoviment takes that as not to be copied.
QString PropietatPortaretallsMoviment(int parItem)
{
    switch (parItem) {
    case itCodi: return QStringLiteral("ColCodi");
    case itDescripcio: return QStringLiteral("ColDescripcio");
    case itRefProv: return QStringLiteral("ColRefProv");
    case itUbicacio: return QStringLiteral("ColUbicacio");
    case itExIni: return QStringLiteral("ColExIni");
    case itQuantitat: return QStringLiteral("ColQuantitat");
    case itPreu: return QStringLiteral("ColPreu");
    case itMagInicial: return QStringLiteral("colMagInicial");
    case itMagFinal: return QStringLiteral("colMagFinal");
    case itNumFab: return QStringLiteral("ColNumFab");
    case itConfig12: return QStringLiteral("ColConfig12");
    case itFechDoc: return QStringLiteral("ColFechDoc");
    case itMagatzem: return QStringLiteral("ColNumMagatzem");
    case itCaixes: return QStringLiteral("ColCaixes");
    case itConfig1: return QStringLiteral("ColConfig1");
    case itConfig2: return QStringLiteral("ColConfig2");
    case itPartida: return QStringLiteral("ColPartida");
    case itDataPartida: return QStringLiteral("ColDataPartida");
    case itUsuari: return QStringLiteral("ColUsuari");
    case itDescOrig: return QStringLiteral("ColDescripOrig");
    default: return QString();
    }
}

bool ItemACopiarMoviment(int parItem, bool parTraspas)
{
    if (PropietatPortaretallsMoviment(parItem).isEmpty())
        return false;
    // Follows the layout: a transfer has no opening stock, and the other movements have no source
    // or destination warehouse.
    if (parTraspas)
        return parItem != itExIni;
    return parItem != itMagInicial && parItem != itMagFinal;
}

// Decides how one cell behaves from its item, the state of its line and the options. The switch
// sets the normal behaviour, and the permission to change is applied last, on top of it.
tKDPropietatsCellaMoviment PropietatsCellaMoviment(int parItem, bool parLiniaBuida, const QString& parDescripcioOriginal,
                                                   const tKDOpcionsMoviment& o, bool parTraspas, bool parRecompte,
                                                   bool parPotCanviar)
{
    tKDPropietatsCellaMoviment p;
    const bool plena = !parLiniaBuida;
    // Editable only on a line with an article, and only while the setting is on (else inactive).
    const auto segonsOpcio = [&](bool opcio) {
        p.Editable = plena && opcio;
        p.FonsInactiu = !opcio;
    };
    // Starting value for the items whose case sets no Ajuda of its own.
    p.Ajuda = 4358;
    switch (parItem) {
    case itCodi: p.Ajuda = 4356; break;
    case itDescripcio:
        p.Ajuda = 4357;
        // The description can be typed on an empty line, or when the article's own description is
        // blank or contains an underscore; otherwise it stays as the article has it.
        p.Editable = parLiniaBuida || parDescripcioOriginal.trimmed().isEmpty() || parDescripcioOriginal.contains(u'_');
        break;
    case itRefProv:
    case itBuida:
        p.Editable = false;
        p.FonsInactiu = true;
        break;
    case itNumFab: segonsOpcio(o.NumerosSerie); break;
    case itMagatzem: segonsOpcio(o.MultiMagatzem); break;
    case itCaixes: segonsOpcio(o.Caixes); break;
    case itPartida:
    case itDataPartida: segonsOpcio(o.Tracabilitat); break;
    case itUbicacio:
        p.Ajuda = 4359;
        p.Editable = false;
        p.FonsInactiu = true;
        break;
    case itExIni:
        // With the lot column present, this cell gets no help number.
        p.Ajuda = o.Columnes[itPartida] >= 0 ? 0 : 4360;
        p.Editable = false;
        p.FonsInactiu = true;
        break;
    case itMagInicial:
    case itMagFinal:
        p.Ajuda = parItem == itMagInicial ? 4363 : 4364;
        p.Editable = plena;
        break;
    case itQuantitat:
        p.Ajuda = parTraspas ? 4365 : (parRecompte ? 4362 : 4361);
        p.Editable = plena;
        break;
    case itPreu:
    // These columns still exist in the layout and carry their values to the save or the copy, but
    // they are hidden from the user.
    case itUsuari:
    case itDescOrig:
        p.Ajuda = 0;
        p.Editable = false;
        p.Visible = false;
        break;
    default: break;  // the configurable pair, the line date and the two variables
    }
    // Has to come after the switch, or a case could make the cell editable again. Visibility and
    // help stay as set above.
    if (!parPotCanviar) {
        p.Editable = false;
        p.FonsInactiu = true;
    }
    return p;
}
