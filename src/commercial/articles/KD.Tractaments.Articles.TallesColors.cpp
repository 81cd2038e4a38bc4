/*
 * Keeps the size-by-colour table in memory, fills it from the children of a base code and creates
 * new children in the database. The company's lists give the table its first dimensions; the
 * caller puts the known colours in column 0, and filling then places the children by size and
 * colour position, adding columns and rows for those it does not know. Creating a child is
 * independent of the table: it picks a source article, asks about special prices, and only then
 * writes the article, its descriptions and its prices in one transaction.
 */
#include "KD.Tractaments.Articles.TallesColors.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Dades.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace {

constexpr int kTextMassaLlarg = 30698;
constexpr int kTextTitolMassaLlarg = 30400;
constexpr int kTextCopiaPreusEspecials = 33332;
constexpr int kTextTitolAvis = 175;

void PosaError(QString* parError, const QString& parText)
{
    if (parError)
        *parError = parText;
}

// The sort position of a size (type 0) or a colour (type 1). The text is trimmed and put in upper
// case first, so " m" and "M" ask for the same position.
QString Posicio(tZ72DadesDeThread* parThread, const QString& parText, int parTipus)
{
    QString clau;
    DonaPosicioTallaColor(parThread, parText.trimmed().toUpper(), parTipus, clau);
    return clau;
}

// Blank pieces are dropped, but a piece that is kept is not trimmed: "S|M||L  " gives S, M and L,
// while "S| M" gives "S" and " M". Code that compares pieces has to trim them itself.
QStringList Peces(QString parLlista)
{
    // A CHAR setting comes back padded with blanks: they are no part of its last piece.
    while (!parLlista.isEmpty() && parLlista.back() == u' ')
        parLlista.chop(1);
    QStringList peces;
    for (const QString& p : parLlista.split(u'|'))
        if (!p.trimmed().isEmpty())
            peces.append(p);
    return peces;
}

// A text parameter inside a select list: Firebird wants its type told.
QString ParametreText(dal::Connection& parConnexio, const QString& parNom, int parLongitud)
{
    if (parConnexio.engine() == dal::Engine::Firebird)
        return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parNom).arg(parLongitud);
    return QLatin1Char(':') + parNom;
}

}  // namespace

// Pads or cuts each row to the new width. Cells checks the column against fCols alone and then
// reads the row directly, so a row shorter than fCols would be read past its end.
void tKDReixaTallesColors::SetColCount(int parCols)
{
    fCols = qMax(0, parCols);
    for (QStringList& f : fFiles) {
        while (f.size() < fCols)
            f.append(QString());
        while (f.size() > fCols)
            f.removeLast();
    }
}

void tKDReixaTallesColors::SetRowCount(int parFiles)
{
    // New rows are born with fCols cells, which keeps the table rectangular. A negative count
    // empties it.
    while (fFiles.size() < parFiles)
        fFiles.append(QStringList(fCols, QString()));
    while (fFiles.size() > qMax(0, parFiles))
        fFiles.removeLast();
}

QString tKDReixaTallesColors::Cells(int parCol, int parRow) const
{
    if (parRow < 0 || parRow >= fFiles.size() || parCol < 0 || parCol >= fCols)
        return {};
    return fFiles.at(parRow).at(parCol);
}

// Writing past the edge makes the table grow to hold the cell, unlike Cells, which answers an
// empty text there. Negative positions are ignored.
void tKDReixaTallesColors::SetCells(int parCol, int parRow, const QString& parValor)
{
    if (parRow < 0 || parCol < 0)
        return;
    if (parCol >= fCols)
        SetColCount(parCol + 1);
    if (parRow >= fFiles.size())
        SetRowCount(parRow + 1);
    fFiles[parRow][parCol] = parValor;
}

void tKDReixaTallesColors::InsertaFila(int parRow)
{
    // The position is brought into range, so a row number past the end appends the row.
    fFiles.insert(qBound(0, parRow, int(fFiles.size())), QStringList(fCols, QString()));
}

void tKDReixaTallesColors::EsborraFila(int parRow)
{
    if (parRow >= 0 && parRow < fFiles.size())
        fFiles.removeAt(parRow);
}

void CarregaTallesColorsEmpresa(tZ72DadesDeThread* parThread, tKDReixaTallesColors& parReixa, QStringList& parTalles,
                                QStringList& parColors)
{
    // The lists are added to, not replaced, so they should arrive empty unless joining is wanted.
    // Only the table's dimensions change here, no text is put in it: 3 sizes and 2 colours ask for
    // 4 columns (column 0 is for the colours) and 3 rows (the last is the spare one that
    // OmpleReixaTallesColors expects).
    parTalles.append(Peces(ValorOpcio(parThread, QStringLiteral("I_OTALL"))));
    parColors.append(Peces(ValorOpcio(parThread, QStringLiteral("I_OCOL"))));
    if (parReixa.ColCount() < parTalles.size() + 1)
        parReixa.SetColCount(int(parTalles.size()) + 1);
    if (parReixa.RowCount() < parColors.size() + 1)
        parReixa.SetRowCount(int(parColors.size()) + 1);
}

// An article code holds 13 characters and one goes to the blank after the base. A base of 5 leaves
// 7, enough for "XL RED" (6); a base of 13 gives -1, so no child fits.
int LongitudTallaiColorMax(const QString& parBase)
{
    return 12 - int(parBase.size());
}

bool OmpleReixaTallesColors(tZ72DadesDeThread* parThread, const QString& parBase, tKDReixaTallesColors& parReixa,
                            QStringList& parTalles, bool parAvisaMassaLlarg, int parLongitudMaxima,
                            tKDValorCelaTallaColor parTipus, QStringList& parColors, QString* parError)
{
    if (!EmpresaConnectada(parThread)) {
        PosaError(parError, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    dal::Connection& connexio = parThread->ConnexioEmpresa();
    const QString escape = QStringLiteral(" ESCAPE '!'");
    dal::Query q(connexio, QStringLiteral("SELECT A_OTALLCOL, A_CODIGO, A_EXISTEN, A_ENT_ANU, A_ENT_PEND, A_SAL_ANU, A_SAL_PEND "
                                          "FROM KDART WHERE A_CODIGO LIKE :PATRO") + escape +
                               QStringLiteral(" AND A_CODIGO <> :BASE ORDER BY A_OTALLCOL"));
    // The blank before the % makes the pattern ask for a separator after the base: "AB" finds "AB
    // M RED" but not "ABC M RED".
    q.SetParam(QStringLiteral("PATRO"), EscapaLike(parBase) + QStringLiteral(" %"));
    q.SetParam(QStringLiteral("BASE"), parBase);
    if (!q.Open()) {
        PosaError(parError, q.LastError().message);
        return false;
    }
    struct Fill {
        QString clau, codi;
        QVariantList valors;
    };
    QList<Fill> fills;
    while (!q.Eof()) {
        fills.append({q.Value(0).toString(), q.Value(1).toString(), {q.Value(2), q.Value(3), q.Value(4), q.Value(5), q.Value(6)}});
        q.Next();
    }
    q.Close();
    // Sorted again without regard to case, so the order does not hang on how the engine collates
    // the keys. Equal keys keep the order in which the engine gave them.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const Fill& a, const Fill& b) { return a.clau.compare(b.clau, Qt::CaseInsensitive) < 0; });

    // Starts at column 1 to leave the colour names in column 0 alone.
    for (int r = 0; r < parReixa.RowCount(); ++r)
        for (int c = 1; c < parReixa.ColCount(); ++c)
            parReixa.SetCells(c, r, QStringLiteral("0"));
    bool avisat = false;
    for (const Fill& f : fills) {
        QString base, talla, color;
        SeparaCodiTallaColor(f.codi, base, talla, color);
        // Measured on the trimmed parts with one blank between: "XL" and "RED" count 6. The outer
        // trim takes away that blank when the child has no size or no colour.
        if ((talla.trimmed() + QLatin1Char(' ') + color.trimmed()).trimmed().size() > parLongitudMaxima) {
            if (parAvisaMassaLlarg && !avisat) {
                avisat = true;
                MostraInformacio(DonaTextIdioma(kTextMassaLlarg), DonaTextIdioma(kTextTitolMassaLlarg));
            }
            continue;
        }
        const QString tallaM = talla.trimmed().toUpper();
        const QString colorM = color.trimmed().toUpper();
        // Column of the size.
        const QString posTalla = Posicio(parThread, tallaM, 0);
        int columna = -1;
        // Positions are compared here, not the texts themselves. Column c goes with parTalles.at(c
        // - 1), because column 0 holds the colours.
        for (int c = 1; c <= parTalles.size(); ++c) {
            if (Posicio(parThread, parTalles.at(c - 1), 0) >= posTalla) {
                if (parTalles.at(c - 1).trimmed().toUpper() == tallaM)
                    columna = c;
                break;
            }
        }
        if (columna < 0) {
            parTalles.append(tallaM);
            columna = int(parTalles.size());
            // The table may already be wider than the size list. Then the column exists and got
            // its zeros in the loop above, so nothing is added.
            if (parReixa.ColCount() <= columna) {
                parReixa.SetColCount(columna + 1);
                for (int r = 0; r < parReixa.RowCount() - 1; ++r)
                    parReixa.SetCells(columna, r, QStringLiteral("0"));
            }
        }
        // Row of the colour, before the spare row.
        const QString posColor = Posicio(parThread, colorM, 1);
        // The spare row is left out of the search and marks where a colour sorted after all the
        // others goes. With rows BLUE, RED and the spare one, ultima is 2: a colour placed between
        // them is inserted at 1, one after RED at 2, and the spare row moves down either way.
        const int ultima = qMax(0, parReixa.RowCount() - 1);
        int fila = ultima;
        for (int r = 0; r < ultima; ++r)
            if (Posicio(parThread, parReixa.Cells(0, r), 1) >= posColor) {
                fila = r;
                break;
            }
        if (fila >= ultima || parReixa.Cells(0, fila).trimmed().toUpper() != colorM) {
            parReixa.InsertaFila(fila);
            parReixa.SetCells(0, fila, colorM);
            for (int c = 1; c < parReixa.ColCount(); ++c)
                parReixa.SetCells(c, fila, QStringLiteral("0"));
        }
        // Appended at the end, so parColors need not follow the order of the table's rows.
        if (!parColors.contains(colorM, Qt::CaseInsensitive))
            parColors.append(colorM);
        QString valor;
        switch (parTipus) {
        case tvtcExisteix: valor = QStringLiteral("1"); break;
        case tvtcBuida: break;
        default: {
            // The first figure in the enumeration is number 2, hence the subtraction:
            // tvtcEntradesPend (4) takes valors.at(2), which is A_ENT_PEND. The enumeration and
            // the column order of the SELECT must change together.
            const QVariant v = f.valors.at(int(parTipus) - 2);
            valor = v.typeId() == qMetaTypeId<Money>() ? MonedaAText(v.value<Money>()) : v.toString();
            break;
        }
        }
        parReixa.SetCells(columna, fila, valor);
    }
    // Takes away the spare row, which insertions have kept last. A table with a single row keeps
    // it.
    if (parReixa.RowCount() > 1)
        parReixa.EsborraFila(parReixa.RowCount() - 1);
    return true;
}

bool CreaArticleTallaColor(tZ72DadesDeThread* parThread, const QString& parNou, const QString& parBase,
                           bool& parCopiaPreusEspecials, QString* parError)
{
    if (!EmpresaConnectada(parThread)) {
        PosaError(parError, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    dal::Connection& connexio = parThread->ConnexioEmpresa();
    // The source: the parent, else its first sibling.
    QString origen;
    {
        dal::Query q(connexio, QStringLiteral("SELECT A_CODIGO FROM KDART WHERE A_CODIGO=:pCODI"));
        q.SetParam(QStringLiteral("pCODI"), parBase);
        if (q.Open() && !q.Eof())
            origen = q.Value(0).toString();
        q.Close();
    }
    if (origen.isEmpty()) {
        const QString escape = QStringLiteral(" ESCAPE '!'");
        dal::Query q(connexio, QStringLiteral("SELECT A_CODIGO FROM KDART WHERE A_CODIGO LIKE :pCODI") + escape +
                                   QStringLiteral(" ORDER BY A_CODIGO {LIMIT(1)}"));
        q.SetParam(QStringLiteral("pCODI"), EscapaLike(parBase) + QStringLiteral(" %"));
        if (q.Open() && !q.Eof())
            origen = q.Value(0).toString();
        q.Close();
    }
    if (origen.isEmpty()) {
        PosaError(parError, QStringLiteral("No existe el artículo %1 ni ninguna talla o color suyo").arg(parBase));
        return false;
    }
    const int i = parThread->QuinaTaulaEs(QStringLiteral("KDART"));
    if (i < 0) {
        PosaError(parError, QStringLiteral("KDART no está en el diccionario"));
        return false;
    }
    const tZ72DefinicioCamps& camps = parThread->Taules.at(size_t(i)).DefCamps;
    // The dictionary may set the last standard field to be copied; a negative number means there
    // is no such limit and the copy runs to the last standard field.
    const int ultim = camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari >= 0 ? camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari
                                                                            : camps.NumCampsNoExtra - 1;
    QStringList columnes;
    // The three names left out are written by the INSERT below with values of their own. If they
    // were in the list too, the statement would name the same column twice.
    for (int c = 1; c <= ultim && c < camps.Count(); ++c) {
        const QString nom = camps.Items(c)->NomCamp;
        if (nom != QLatin1String("A_REF_PROV") && nom != QLatin1String("A_OTALLCOL") && nom != QLatin1String("A_P_C_PROM"))
            columnes.append(nom);
    }
    // The extra fields come after the standard ones and are copied whatever the limit above says.
    for (int c = camps.NumCampsNoExtra; c < camps.Count(); ++c)
        if (camps.Items(c))
            columnes.append(camps.Items(c)->NomCamp);
    QString clau;
    DonaClauOrdenacioTallaColor(parThread, parNou, clau);
    clau = clau.toUpper();

    // The user is asked about the special prices before anything is written.
    bool copiaPreus = false;
    {
        dal::Query q(connexio, QStringLiteral("SELECT Q_CODIGO FROM KDAPE WHERE Q_CODIGO = :pCODIGO"));
        q.SetParam(QStringLiteral("pCODIGO"), origen);
        const bool tePreus = q.Open() && !q.Eof();
        q.Close();
        if (tePreus) {
            // A flag that arrives true skips the question, and a yes sets it for the children
            // created after this one with the same variable.
            if (!parCopiaPreusEspecials) {
                QuestionRequest pregunta;
                pregunta.text = DonaTextIdioma(kTextCopiaPreusEspecials);
                pregunta.caption = DonaTextIdioma(kTextTitolAvis);
                pregunta.type = MessageType::Warning;
                pregunta.defaultButton = mrNo;
                parCopiaPreusEspecials = PreguntaSiNo(pregunta) == mrYes;
            }
            copiaPreus = parCopiaPreusEspecials;
        }
    }
    // When the caller already has a transaction open, this joins it and neither commits nor rolls
    // back. After a false the caller must then roll back itself, as part of the copy may have been
    // written.
    const bool transaccioPropia = !connexio.InTransaction();
    if (transaccioPropia)
        connexio.StartTransaction();
    auto falla = [&](const QString& motiu) {
        if (transaccioPropia)
            connexio.Rollback();
        PosaError(parError, motiu);
        return false;
    };
    const QString llista = columnes.join(u',');
    // With a purchase price of 12.50, an average cost of 11, stock 5 and a location under stock
    // control this gives 0; with stock 0 it gives 12.50. A NULL purchase price gives 0 too.
    const QString costMitja = QStringLiteral(
        "{fn IIF((A_P_COMPRA IS NOT NULL) AND ((COALESCE(A_P_C_PROM,0)=0) OR (COALESCE(A_EXISTEN,0)=0) OR "
        "(A_UBICACIO='00000') OR (A_UBICACIO='00 00')), A_P_COMPRA, 0)}");
    const QVariantMap params{{QStringLiteral("NOU"), parNou}, {QStringLiteral("CLAU"), clau}, {QStringLiteral("ORIGEN"), origen}};
    if (!connexio.ExecSQL(QStringLiteral("INSERT INTO KDART (A_CODIGO, A_OTALLCOL, A_REF_PROV, ") + llista +
                              QStringLiteral(",A_P_C_PROM) SELECT ") + ParametreText(connexio, QStringLiteral("NOU"), 13) +
                              QStringLiteral(" AS A_CODIGO,") + ParametreText(connexio, QStringLiteral("CLAU"), 15) +
                              QStringLiteral(" AS A_OTALLCOL, '' AS A_REF_PROV,") + llista + QStringLiteral(",") + costMitja +
                              QStringLiteral(" FROM KDART WHERE A_CODIGO=:ORIGEN"),
                          params))
        return falla(connexio.LastError().message);
    // An INSERT from a SELECT that finds no row is no error to the engine. The count catches a
    // source that disappeared after it was chosen.
    if (connexio.RowsAffected() != 1)
        return falla(QStringLiteral("No se ha podido crear el artículo %1").arg(parNou));
    if (!connexio.ExecSQL(QStringLiteral("INSERT INTO KDDMM (K_CODIGO, K_LINEA, K_DESCRIP) SELECT ") +
                              ParametreText(connexio, QStringLiteral("NOU"), 13) +
                              QStringLiteral(" AS K_CODIGO, K_LINEA, K_DESCRIP FROM KDDMM WHERE K_CODIGO=:ORIGEN"),
                          {{QStringLiteral("NOU"), parNou}, {QStringLiteral("ORIGEN"), origen}}))
        return falla(connexio.LastError().message);
    if (copiaPreus
        && !connexio.ExecSQL(QStringLiteral("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO) "
                                            "SELECT ") +
                                 ParametreText(connexio, QStringLiteral("NOU"), 13) +
                                 QStringLiteral(", Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO FROM KDAPE "
                                                "WHERE Q_CODIGO=:ORIGEN"),
                             {{QStringLiteral("NOU"), parNou}, {QStringLiteral("ORIGEN"), origen}}))
        return falla(connexio.LastError().message);
    if (transaccioPropia && !connexio.Commit())
        return falla(connexio.LastError().message);
    return true;
}

bool NovaTallaColorValida(const QString& parText, const QStringList& parPresents)
{
    const QString t = parText.trimmed();
    if (t.isEmpty() || t.contains(u' '))
        return false;
    // The pieces loaded from the company settings can carry blanks around them, so they are
    // trimmed before comparing.
    for (const QString& p : parPresents)
        if (p.trimmed() == t)
            return false;
    return true;
}
