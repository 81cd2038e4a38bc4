// The stock movements window: a line's article, validation, the pending stock and the lines added,
// inserted and broken down.
#include "KD.Operacions.Magatzem.h"

#include "KD.Operacions.Magatzem.Intern.h"

using namespace KDALIRIntern;

// Fills the cost and the stock before the movement for a line whose article is already known. The
// lot is read from the grid, so it has to be in its cell first.
void TKDALIR::PosaCostIExistencies(int f, const tZ72Opcions& fila)
{
    const QString codi = ValorArticle(fila, "A_CODIGO");
    PosaCella(f, itPreu, TextQuantitatMoviment(QuantitatArticle(fila, "A_P_C_PROM"), 4));
    const QString ubicacio = ValorArticle(fila, "A_UBICACIO");
    // The locations 00000 and 00 00 mark an article without stock control; ValidaLinia refuses the
    // same two.
    const bool control = ubicacio != QLatin1String("00000") && ubicacio != QLatin1String("00 00");
    // No stock is shown for such an article, in a transfer, or when the grid lacks the column. The
    // cost above has been written by then.
    if (!control || EsTraspas() || Columna(itExIni) < 0)
        return;
    const QString partida = Cella(f, itPartida);
    Money e;
    // The narrowest figure wins: the lot's stock if the line has one, then that of the header's
    // warehouse when there are several, then the article's own total.
    if (!partida.isEmpty())
        e = DonaExistenciesPartida(Principal(), codi, partida);
    else
        e = fOpcions.MultiMagatzem ? DonaExistenciesArticle(Principal(), codi, MagatzemCapcalera())
                                   : QuantitatArticle(fila, "A_EXISTEN");
    PosaCella(f, itExIni, TextQuantitatMoviment(e, fOpcions.DecimalsQuantitat));
}

// Finds the article for a typed text and fills the line from it. On failure it returns false
// before writing any cell, so the caller can restore the old code.
bool TKDALIR::OmpleLiniaArticle(int f, const QString& parText, bool parMissatges)
{
    const QString text = parText.trimmed().toUpper();
    if (text == QLatin1String("0")) {
        if (parMissatges)
            Avisa(QStringLiteral("El código 0 no es un artículo."));
        return false;
    }
    QString referencia;
    // The text need not be the code itself: referencia comes back filled when a reference led to
    // the article, and the line then keeps that reference instead of A_REF_PROV.
    const std::optional<tZ72Opcions> article = BuscaArticle(text, &referencia);
    if (!article) {
        if (parMissatges)
            Avisa(QStringLiteral("No existe ningún artículo con el código %1.").arg(text));
        return false;
    }
    const tZ72Opcions& fila = *article;
    const QString codi = ValorArticle(fila, "A_CODIGO");
    PosaCella(f, itCodi, codi);
    // The code has not changed since it was last accepted, so the rest of the line is left alone.
    // Without this, validating the cell again would overwrite a description the user had edited.
    if (f < fCodisFila.size() && fCodisFila[f] == codi)
        return true;
    PosaCella(f, itDescripcio, ValorArticle(fila, "A_DESCRIP"));
    PosaCella(f, itDescOrig, ValorArticle(fila, "A_DESCRIP"));
    PosaCella(f, itRefProv, referencia.isEmpty() ? ValorArticle(fila, "A_REF_PROV") : referencia);
    // The typed text is kept in its own column when it was neither the code nor the reference and
    // the lookup marked the row with order 4.
    if (Columna(itNumFab) >= 0 && text != codi && text != referencia.trimmed().toUpper() &&
        ValorArticle(fila, "XX_ORDEN_") == QLatin1String("4"))
        PosaCella(f, itNumFab, text);
    PosaCella(f, itUbicacio, ValorArticle(fila, "A_UBICACIO"));
    PosaCostIExistencies(f, fila);
    return true;
}

// Validates a cell after it changes and fills in the cells that depend on it. It returns false
// when the value is refused, and leaves the same answer in fCelaRefusada for IntroEditor. A row
// outside the grid counts as valid.
bool TKDALIR::ValidaCela(int f, int c)
{
    if (f < 0 || f >= Reixa->rowCount())
        return true;
    // Padding comes first because the code branch indexes fCodisFila by row.
    while (fCodisFila.size() < Reixa->rowCount())
        fCodisFila << QString();
    // Changing a cell of a shown movement is what starts its modification; if that is not
    // possible, nothing is validated.
    if (fEstat == tEstat::Mostra && !IniciaModificacio())
        return false;
    const int item = DonaItemColumna(c, fOpcions.Columnes);
    const QString valor = Reixa->item(f, c) ? Reixa->item(f, c)->text() : QString();
    bool valid = true;
    switch (item) {
    case itCodi:
        if (valor.trimmed().isEmpty()) {
            // A cleared code empties the line's values; the description stays.
            for (int i : {int(itQuantitat), int(itPreu), int(itRefProv), int(itCaixes), int(itNumFab), int(itPartida),
                          int(itDataPartida), int(itExIni), int(itUbicacio), int(itDescOrig)})
                PosaCella(f, i, QString());
            // Forgetting the accepted code makes the same article fill the line again if it is
            // typed back.
            fCodisFila[f].clear();
        } else if (!OmpleLiniaArticle(f, valor, true)) {
            // Puts back the last accepted code, so a refused one does not stay in the grid.
            PosaCella(f, itCodi, fCodisFila[f]);
            valid = false;
        } else {
            fCodisFila[f] = Cella(f, itCodi);
        }
        break;
    case itFechDoc:
        if (valor.trimmed().isEmpty())
            PosaCella(f, itFechDoc, Data->text());
        break;
    case itCaixes:
        // Boxes give the quantity only while it is zero, so one already typed is not replaced.
        // With 3 boxes and an A_CAMPVAR2 of 12, the quantity becomes 36.
        if (EsArticle(Cella(f, itCodi)) && TextAMoneda(valor) != Money() && TextAMoneda(Cella(f, itQuantitat)) == Money()) {
            dal::Query q(Connexio(), QStringLiteral("SELECT COALESCE(A_CAMPVAR2,'0') FROM KDART WHERE (A_CODIGO=:codigo)"));
            q.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
            if (q.Open() && !q.Eof())
                PosaCella(f, itQuantitat,
                          TextQuantitatMoviment(MultiplicaMoneda(TextAMoneda(valor), TextAMoneda(q.Value(0).toString().trimmed())),
                                                fOpcions.DecimalsQuantitat));
        }
        break;
    case itPartida: {
        const QString partida = valor.trimmed().toUpper();
        PosaCella(f, itPartida, partida);
        if (partida.isEmpty()) {
            PosaCella(f, itDataPartida, QString());
        } else if (EsArticle(Cella(f, itCodi))) {
            dal::Query q(Connexio(), QStringLiteral("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"));
            q.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
            q.SetParam(QStringLiteral("partida"), partida);
            if (q.Open() && !q.Eof()) {
                PosaCella(f, itDataPartida, q.Value(0).toDate().toString(QStringLiteral("dd/MM/yy")));
            } else {
                // A new lot exists at once, even when the movement is never saved.
                const QDate data = DataCapcalera().isValid() ? DataCapcalera() : QDate::currentDate();
                dal::Transaction t(Connexio());
                dal::Query ins(Connexio(), QStringLiteral("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) "
                                                          "VALUES (:codigo, :partida, :fecha, :cantidad)"), &t);
                ins.SetParam(QStringLiteral("codigo"), Cella(f, itCodi));
                ins.SetParam(QStringLiteral("partida"), partida);
                ins.SetParam(QStringLiteral("fecha"), data);
                ins.SetParam(QStringLiteral("cantidad"), QVariant::fromValue(Money()));
                // The steps are chained, so a failure in one skips the rest and rolls back. The
                // date cell is filled only after the commit, once the lot really exists.
                if (t.Start() && ins.Exec() && t.Commit())
                    PosaCella(f, itDataPartida, data.toString(QStringLiteral("dd/MM/yy")));
                else
                    t.Rollback();
            }
            // Done for a lot found and for one just created: the stock before now refers to the
            // lot and not to the whole article.
            PosaCella(f, itExIni, TextQuantitatMoviment(DonaExistenciesPartida(Principal(), Cella(f, itCodi), partida),
                                                         fOpcions.DecimalsQuantitat));
        }
        break;
    }
    case itMagInicial:
    case itMagFinal: {
        // One branch serves both warehouses; altre is the opposite end of the transfer.
        const int altre = item == itMagInicial ? itMagFinal : itMagInicial;
        if (valor.trimmed().isEmpty() && f > 1)
            PosaCella(f, item, Cella(f - 1, item));
        const QString v = Cella(f, item);
        // The two are compared as numbers, so 01 and 1 are the same warehouse. A blank end is not
        // compared, which lets the line be filled in either order.
        if (EsTraspas() && !v.isEmpty() && TextAEnter(v) == TextAEnter(Cella(f, altre)) && !Cella(f, altre).isEmpty()) {
            Avisa(QStringLiteral("El almacén de origen y el de destino no pueden ser el mismo."));
            PosaCella(f, item, QString());
            valid = false;
        }
        break;
    }
    case itQuantitat:
        // A blank quantity repeats that of the line above; the first line has none to repeat.
        if (valor.trimmed().isEmpty() && f > 0)
            PosaCella(f, itQuantitat, Cella(f - 1, itQuantitat));
        break;
    default: break;
    }
    fCelaRefusada = !valid;
    if (valid && Tipus() != tKDTipusMoviment::Existencia)
        ActualitzaStock();
    RefrescaBotons();
    return valid;
}

// Handles Enter in a cell editor: commits the text, closes the editor and then moves on or reopens
// the cell. The signals return no value, so the verdict of ValidaCela arrives through
// fCelaRefusada.
void TKDALIR::IntroEditor(QWidget* parEditor)
{
    auto* delegat = Reixa->itemDelegate();
    // Kept before the commit, since validation may move the current cell.
    const QModelIndex cela = Reixa->currentIndex();
    // Lowered first, so that a refusal from an earlier cell is not taken for one of this commit.
    fCelaRefusada = false;
    emit delegat->commitData(parEditor);
    emit delegat->closeEditor(parEditor, QAbstractItemDelegate::NoHint);
    if (fCelaRefusada) {
        // Refused (and told): the same cell opens again to mend it.
        if (cela.isValid())
            Reixa->edit(cela);
        return;
    }
    AvancaCursor();
}

// Goes to the next visible, editable cell of the line, and past the last one to the code of the
// next line. On the last line a new one is added only if this one has content and ValidaLinia
// accepts it, so repeated Enter on an empty line does not pile up rows.
void TKDALIR::AvancaCursor()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    const int f = Reixa->currentRow();
    if (f < 0)
        return;
    for (int c = Reixa->currentColumn() + 1; c < Reixa->columnCount(); ++c) {
        if (!Reixa->isColumnHidden(c) && PropietatsCella(f, c).Editable) {
            Reixa->setCurrentCell(f, c);
            return;
        }
    }
    // Past the line's last cell: the next line's code (leaving the line validates it).
    const bool buida = Cella(f, itCodi).isEmpty() && Cella(f, itDescripcio).isEmpty();
    if (f + 1 < Reixa->rowCount()) {
        Reixa->setCurrentCell(f + 1, Columna(itCodi));
    } else if (!buida && ValidaLinia(f)) {
        AfegeixLinia();
    }
}

// Checks that the line's article exists and has stock control, and fills in a missing date. Blank
// lines are valid, and so are lines with only a description, which skip the article check.
bool TKDALIR::ValidaLinia(int f, bool parMissatges)
{
    if (f < 0 || f >= Reixa->rowCount())
        return true;
    const QString codi = Cella(f, itCodi);
    if (codi.isEmpty() && Cella(f, itDescripcio).isEmpty())
        return true;
    if (EsArticle(codi)) {
        dal::Query q(Connexio(), QStringLiteral("SELECT COALESCE(A_UBICACIO,'') FROM KDART WHERE (A_CODIGO=:codigo)"));
        q.SetParam(QStringLiteral("codigo"), codi);
        const bool ok = q.Open() && !q.Eof();
        const QString ubicacio = ok ? q.Value(0).toString().trimmed() : QString();
        // A failed query, an unknown article and one without stock control are all refused with
        // the same message.
        if (!ok || ubicacio == QLatin1String("00000") || ubicacio == QLatin1String("00 00")) {
            if (parMissatges)
                Avisa(QStringLiteral("La línea %1: el artículo %2 no existe o no tiene control de existencias.")
                          .arg(f + 1)
                          .arg(codi));
            return false;
        }
    }
    // Validating also writes: an empty date takes that of the line above, or the header's on the
    // first line.
    if (Columna(itFechDoc) >= 0 && Cella(f, itFechDoc).isEmpty())
        PosaCella(f, itFechDoc, f > 0 ? Cella(f - 1, itFechDoc) : Data->text());
    return true;
}

// Recomputes the pending stock from the whole grid, so callers finish changing rows before they
// call it. Outside editing, and for a count, it does nothing.
void TKDALIR::ActualitzaStock()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    if (Tipus() == tKDTipusMoviment::Existencia)
        return;
    // A failure here is told but not passed on, so the user can go on editing the movement.
    try {
        Stocks.Actualitza(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(fNumeroPendents), MagatzemCapcalera(),
                          DataCapcalera());
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("No se han podido anotar las existencias pendientes.\n") + QString::fromUtf8(e.what()));
    }
}

// Adds an empty line at the end, with the user filled in, and puts the cursor on its code. It acts
// only while a movement is being created or modified.
void TKDALIR::AfegeixLinia()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return;
    // Empty lines at the end are not kept twice.
    while (Reixa->rowCount() > 1 && Cella(Reixa->rowCount() - 1, itCodi).isEmpty() &&
           Cella(Reixa->rowCount() - 1, itDescripcio).isEmpty() && Cella(Reixa->rowCount() - 2, itCodi).isEmpty() &&
           Cella(Reixa->rowCount() - 2, itDescripcio).isEmpty())
        Reixa->removeRow(Reixa->rowCount() - 1);
    fOmplint = true;
    const int f = Reixa->rowCount();
    Reixa->setRowCount(f + 1);
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(f, c, QString());
    fOmplint = false;
    PosaCella(f, itUsuari, fOpcions.Usuari);
    while (fCodisFila.size() < Reixa->rowCount())
        fCodisFila << QString();
    Reixa->setCurrentCell(f, Columna(itCodi));
    RefrescaBotons();
}

// Adds the articles that meet the criterion after the existing lines and returns how many. It
// starts the modification itself, so it can be called on a movement that is only shown.
int TKDALIR::InsereixArticles(const tKDCriteriInsercio& parCriteri)
{
    if (!IniciaModificacio())
        return 0;
    QString error;
    const QList<tKDCellesMoviment> linies = ArticlesPerInserir(Connexio(), parCriteri, fOpcions, &error);
    // An error does not end the process by itself: any lines that came back with it are still
    // inserted.
    if (!error.isEmpty())
        Avisa(error);
    if (linies.isEmpty())
        return 0;
    // The new lines go after those already there (an empty last line is reused).
    int f = Reixa->rowCount();
    // Steps back over all the empty lines at the end. With five rows, the last two empty, f
    // becomes 3.
    while (f > 0 && Cella(f - 1, itCodi).isEmpty() && Cella(f - 1, itDescripcio).isEmpty())
        --f;
    fOmplint = true;
    // One row more than the articles: from f = 3, four articles make eight rows, with 3 to 6 for
    // the articles and 7 left empty.
    Reixa->setRowCount(f + int(linies.size()) + 1);
    for (const tKDCellesMoviment& l : linies) {
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(f, c, l[DonaItemColumna(c, fOpcions.Columnes)]);
        ++f;
    }
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(f, c, QString());
    fOmplint = false;
    fCodisFila.clear();
    for (int r = 0; r < Reixa->rowCount(); ++r)
        fCodisFila << Cella(r, itCodi);
    // The empty line after them takes the cursor, its code open to type the next article.
    Reixa->setFocus();
    Reixa->setCurrentCell(f, Columna(itCodi));
    // Moving the cursor may already have opened the editor, so it is opened only if none is
    // visible.
    if (!EditorObert())
        Reixa->edit(Reixa->currentIndex());
    ActualitzaStock();
    RefrescaBotons();
    return int(linies.size());
}

// Replaces a composite article's line with the lines of its components and leaves an empty line
// below them. It returns false, with the lines unchanged, when the row has no article or the
// article has no components.
bool TKDALIR::Desglossa()
{
    if (!IniciaModificacio())
        return false;
    const int r = Reixa->currentRow();
    const QString codi = Cella(r, itCodi);
    if (r < 0 || !EsArticle(codi))
        return false;
    const QString q = Cella(r, itQuantitat);
    // A blank quantity, or a grid without that column, breaks down a single unit.
    const Money quantitat = Columna(itQuantitat) < 0 || q.isEmpty() ? Money::fromInteger(1) : TextAMoneda(q);
    QList<tKDCellesMoviment> components =
        DesglossaEscandall(Connexio(), codi, quantitat, fOpcions, EsTraspas(), MagatzemCapcalera());
    if (components.isEmpty())
        return false;
    for (tKDCellesMoviment& c : components) {
        // The lot, line warehouse, date and warehouses of the composite's line.
        for (int i : {int(itPartida), int(itDataPartida), int(itMagatzem), int(itFechDoc), int(itMagInicial), int(itMagFinal)})
            c[i] = Cella(r, i);
    }
    fOmplint = true;
    // As many rows are added as there are components, and the first component overwrites the
    // composite's own row. For three components on row 2, rows 3 to 5 are inserted, the components
    // take 2 to 4, and 5 is the empty one.
    for (int i = 1; i <= components.size(); ++i)
        Reixa->insertRow(r + i);
    for (int i = 0; i < components.size(); ++i)
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(r + i, c, components[i][DonaItemColumna(c, fOpcions.Columnes)]);
    const int buida = r + int(components.size());
    for (int c = 0; c < Reixa->columnCount(); ++c)
        EmplenaCella(buida, c, QString());
    fOmplint = false;
    // The replaced row and the new ones change many positions at once, so the accepted codes are
    // read again from the grid.
    fCodisFila.clear();
    for (int f = 0; f < Reixa->rowCount(); ++f)
        fCodisFila << Cella(f, itCodi);
    Reixa->setCurrentCell(buida, Columna(itCodi));
    ActualitzaStock();
    RefrescaBotons();
    return true;
}
