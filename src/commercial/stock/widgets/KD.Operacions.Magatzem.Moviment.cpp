// The stock movements window: its state and buttons, a movement loaded, edited, saved, deleted and
// printed.
#include "KD.Operacions.Magatzem.h"

#include "KD.Operacions.Magatzem.Intern.h"

using namespace KDALIRIntern;

// Puts the window back to the empty state; Nou, MostraMoviment, Grava, Abandona and EsborraMostrat
// all pass through it. The number in Codi is left as it was, so callers set or clear it
// themselves. RefrescaBotons comes last because it reads the state and row count reset here.
void TKDALIR::Buida()
{
    // LockALM is null unless a modification was started, so it is tested before the lock is given
    // back to the other workstations.
    if (LockALM)
        LockALM->Release_Lock();
    LockALM.reset();
    fEstat = tEstat::Buit;
    fNumeroPendents = 0;
    Stocks.PosaStockTotEnBlanc();
    // The flag makes the cellChanged and currentCellChanged handlers skip validation while the
    // rows disappear under the cursor.
    fOmplint = true;
    Reixa->clearContents();
    Reixa->setRowCount(0);
    fOmplint = false;
    fCodisFila.clear();
    Data->clear();
    Magatzem->clear();
    LNomUsuari->clear();
    RefrescaBotons();
}

// Works out the enabling of every control afresh from fEstat, the user's rights and the grid's
// contents. It runs after each state change and also on focus, selection and clipboard changes, so
// it is called very often.
void TKDALIR::RefrescaBotons()
{
    const bool edita = fEstat == tEstat::Alta || fEstat == tEstat::Modificant;
    const bool hiHa = fEstat != tEstat::Buit;
    const bool modifica = TeDretModificar();
    Codi->setEnabled(fEstat == tEstat::Buit);
    // The type decides the grid's columns, so in a new movement it stays open only until the first
    // line has a code. One row with a blank code still counts as untouched; a second row closes
    // it.
    ComboTipusMoviment->setEnabled(fEstat == tEstat::Buit ||
                                   (fEstat == tEstat::Alta && Reixa->rowCount() <= 1 && Cella(0, itCodi).isEmpty()));
    // A negative Columna means the grid has no such column. The header's date and warehouse are
    // used only then; otherwise each line carries its own.
    Data->setEnabled(hiHa && modifica && Columna(itFechDoc) < 0);
    // A count keeps its warehouse editable with lines present. Other types close it once the first
    // line has a code or a second row exists, and a transfer never opens it because its lines name
    // origin and destination.
    Magatzem->setEnabled(fEstat == tEstat::Alta && Columna(itMagatzem) < 0 && !EsTraspas() &&
                         (Tipus() == tKDTipusMoviment::Existencia || Reixa->rowCount() == 0 ||
                          (Reixa->rowCount() == 1 && Cella(0, itCodi).isEmpty())));
    BotoAnterior->setEnabled(fEstat == tEstat::Buit || fEstat == tEstat::Mostra);
    BotoSeguent->setEnabled(fEstat == tEstat::Buit || fEstat == tEstat::Mostra);
    // BotonsMoviment describes buttons by name, so this table turns object names into widgets. A
    // name without a widget here is skipped in the loop.
    const QHash<QString, QPushButton*> botons{
        {BotoLinia->objectName(), BotoLinia},     {BotoDesglossa->objectName(), BotoDesglossa},
        {BotoSituacio->objectName(), BotoSituacio}, {BotoTalles->objectName(), BotoTalles},
        {BotoF2->objectName(), BotoF2},           {BotoF3->objectName(), BotoF3},
        {BotoImprimeix->objectName(), BotoImprimeix}, {BotoINS->objectName(), BotoINS},
        {BotoEsborra->objectName(), BotoEsborra}};
    for (const tKDALIRBoto& b : BotonsMoviment(EstatBarra())) {
        QPushButton* boto = botons.value(b.Nom);
        if (boto == nullptr)
            continue;
        boto->setVisible(b.Visible);
        boto->setEnabled(b.Actiu);
        boto->setText(TextBoto(b.Caption, b.Defecte));
    }
    BotoGrava->setEnabled(edita);
    BotoCancela->setEnabled(hiHa);
    // F2 is the articles file's key here, Insert opens a cell's editor.
    Reixa->setEditTriggers(hiHa && modifica ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::CurrentChanged
                                            : QAbstractItemView::NoEditTriggers);
}

// A shown movement counts as being on the buttons wherever the focus is. While editing, a focused
// header field is tested before the grid, because the grid keeps its current cell after losing the
// focus.
tKDALIRPosicio TKDALIR::PosicioActual() const
{
    switch (fEstat) {
    case tEstat::Buit: return tKDALIRPosicio::Numero;
    case tEstat::Mostra: return tKDALIRPosicio::Botons;
    default: break;
    }
    if (Data->hasFocus() || Magatzem->hasFocus() || ComboTipusMoviment->hasFocus())
        return tKDALIRPosicio::Capcalera;
    return Reixa->currentRow() >= 0 && Reixa->currentColumn() >= 0 ? tKDALIRPosicio::Reixa : tKDALIRPosicio::Capcalera;
}

bool TKDALIR::PortaPapersAmbLinies() const
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m != nullptr && m->hasFormat(MimeLinies());
}

// Gathers a snapshot of the window for BotonsMoviment, which decides from it what each button
// shows. It is rebuilt on every RefrescaBotons, which is why the article lookups below are limited
// to the quantity column of a line with an article.
tKDALIREstatBarra TKDALIR::EstatBarra() const
{
    tKDALIREstatBarra e;
    e.Posicio = PosicioActual();
    e.Estat = fEstat == tEstat::Buit ? tKDALIREstat::Buit
              : fEstat == tEstat::Alta ? tKDALIREstat::Alta
              : fEstat == tEstat::Mostra ? tKDALIREstat::Mostra
                                         : tKDALIREstat::Modificant;
    const int fila = Reixa->currentRow();
    if (e.Posicio == tKDALIRPosicio::Reixa)
        e.Item = DonaItemColumna(Reixa->currentColumn(), fOpcions.Columnes);
    e.PotModificar = const_cast<TKDALIR*>(this)->TeDretModificar();
    const int dret = EsTraspas() ? DretTraspassos : DretRegularitzacions;
    e.PotCanviar = NivellAccesOperacio(dret) > AcLectura;
    e.MultiMagatzem = fOpcions.MultiMagatzem;
    e.AccesArticles = TeAcces(kOperacioArticles);
    e.AccesCorreu = TeAcces(kOperacioCorrespondencia);
    // With no current row fila is -1, so this is false and LiniaBuida is true. With three rows,
    // only fila 2 counts as the last line.
    e.UltimaLinia = fila >= 0 && fila == Reixa->rowCount() - 1;
    e.PrimeraLiniaBuida = Reixa->rowCount() == 0 || Cella(0, itCodi).isEmpty();
    e.LiniaBuida = fila < 0 || Cella(fila, itCodi).isEmpty();
    // selectedIndexes gives one index per cell, so rows are gathered in a set: two rows with five
    // selected cells each give ten indexes but a count of 2.
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    e.FilesSeleccionades = int(seleccionades.size());
    e.EditorObert = EditorObert();
    e.PortaPapersAmbLinies = PortaPapersAmbLinies();
    e.TallesColors = Principal() != nullptr && TallesColorsActius(Principal());
    if (e.TallesColors && e.Item == itQuantitat && fila >= 0 && EsArticle(Cella(fila, itCodi)))
        e.ArticleAmbVariants = kdvecl::HiHaVariantSeguent(*Principal(), Cella(fila, itCodi));
    if (e.Item == itQuantitat && fila >= 0 && EsArticle(Cella(fila, itCodi)) && Principal() != nullptr) {
        dal::Query q(Connexio(), QStringLiteral("SELECT A_ESCAND FROM KDART WHERE (A_CODIGO=:codigo)"));
        q.SetParam(QStringLiteral("codigo"), Cella(fila, itCodi));
        // The order of the tests matters: the value is read only when the query opened and found a
        // row. A failed query or an unknown article counts as having no breakdown.
        e.ArticleAmbEscandall = q.Open() && !q.Eof() && q.Value(0).toString().trimmed() == QLatin1String("S");
    }
    return e;
}

// Enter on an empty number starts a new movement; a positive number loads that movement. Zero or a
// negative number returns false without reading the database.
bool TKDALIR::EntraNumero()
{
    if (Codi->text().trimmed().isEmpty())
        return Nou();
    const qint64 n = Numero();
    return n > 0 && Carrega(n);
}

// The rights and the new number are obtained before anything is cleared, so a refusal or an error
// leaves the window as it was.
bool TKDALIR::Nou()
{
    if (!TeDretAlta())
        return false;
    QString error;
    const auto n = NumeroNouMoviment(Connexio(), &error);
    if (!n) {
        Avisa(error);
        return false;
    }
    const int tipus = ComboTipusMoviment->currentIndex();
    Buida();
    Codi->setText(QString::number(*n));
    // Stocks is loaded under this number, and Finalitza must later be given the same one. It is
    // kept apart from the text in Codi for that reason.
    fNumeroPendents = *n;
    const QDateTime du = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    Data->setText((du.isValid() ? du.date() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yy")));
    if (fOpcions.MultiMagatzem)
        Magatzem->setText(QStringLiteral("0"));
    // A new movement starts as an adjustment (the first entry when the user may not adjust).
    Q_UNUSED(tipus);
    const int regularitzacio = ComboTipusMoviment->findData(int(tKDTipusMoviment::Regularitzacio));
    ComboTipusMoviment->setCurrentIndex(regularitzacio >= 0 ? regularitzacio : 0);
    // Changing the combo above already rebuilds the columns through its signal, but Qt sends none
    // when the index stays the same. The explicit call below covers that case, and the first line
    // is added only once the columns exist.
    fEstat = tEstat::Alta;
    ConfiguraColumnesReixa();
    AfegeixLinia();
    Stocks.CarregaKDLIN(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(*n), MagatzemCapcalera(), DataCapcalera());
    // With a single warehouse the field is hidden, so the focus goes straight to the grid.
    if (Magatzem->isVisible() && Magatzem->isEnabled())
        Magatzem->setFocus();
    else
        Reixa->setFocus();
    RefrescaBotons();
    return true;
}

// Fills the window from a movement already read and always leaves it in the shown state.
// IniciaModificacio calls it too and raises the state to modifying afterwards.
void TKDALIR::MostraMoviment(const tKDMoviment& m)
{
    Buida();
    {
        // Buida has just left the state empty, in which the combo's handler would rebuild the
        // columns; blocked here, they are built once below. A type that is not in this user's list
        // falls back to the first entry.
        const QSignalBlocker b(ComboTipusMoviment);
        const int index = ComboTipusMoviment->findData(int(m.Tipus));
        ComboTipusMoviment->setCurrentIndex(index >= 0 ? index : 0);
    }
    Codi->setText(QString::number(m.Numero));
    Data->setText(m.Data.toString(QStringLiteral("dd/MM/yy")));
    if (fOpcions.MultiMagatzem)
        Magatzem->setText(QString::number(m.Magatzem));
    ConfiguraColumnesReixa();
    // The columns must be in place by now, because their number and order drive the fill. The flag
    // keeps each new cell from being validated as if the user had typed it.
    fOmplint = true;
    Reixa->setRowCount(int(m.Linies.size()));
    for (int f = 0; f < m.Linies.size(); ++f)
        for (int c = 0; c < Reixa->columnCount(); ++c)
            EmplenaCella(f, c, m.Linies[f][DonaItemColumna(c, fOpcions.Columnes)]);
    fOmplint = false;
    // Holds one code for each row, in row order, as the movement was loaded.
    fCodisFila.clear();
    for (int f = 0; f < Reixa->rowCount(); ++f)
        fCodisFila << Cella(f, itCodi);
    LNomUsuari->setText(m.Usuari);
    fEstat = tEstat::Mostra;
    fNumeroPendents = m.Numero;
    Stocks.CarregaKDLIN(ReixaStock(Reixa), CanalMoviment, SerieMoviment, int(m.Numero), MagatzemCapcalera(), m.Data);
    RefrescaBotons();
}

// A number that does not exist returns false before the window is touched, so whatever was shown
// stays.
bool TKDALIR::Carrega(qint64 parNumero)
{
    const auto m = LlegeixMoviment(Connexio(), parNumero, fOpcions);
    if (!m)
        return false;
    MostraMoviment(*m);
    BotoCancela->setFocus();
    return true;
}

// Refused while editing, so unsaved lines are not replaced. An empty window has no position to
// step from: previous then means the last movement and next means the first.
bool TKDALIR::Mou(tKDMouMoviment parMoviment)
{
    if (fEstat == tEstat::Alta || fEstat == tEstat::Modificant)
        return false;
    const auto n = MouMoviment(Connexio(), Numero(), fEstat == tEstat::Buit && parMoviment == tKDMouMoviment::Anterior
                                                         ? tKDMouMoviment::Ultim
                                                         : (fEstat == tEstat::Buit && parMoviment == tKDMouMoviment::Seguent
                                                                ? tKDMouMoviment::Primer
                                                                : parMoviment));
    return n && Carrega(*n);
}

// Takes a shown movement into modification and returns true also when one is already being edited,
// so callers can use it as a test. The movement is read again, locked, redrawn from that reading
// and only then marked as modifying.
bool TKDALIR::IniciaModificacio()
{
    if (fEstat != tEstat::Mostra)
        return fEstat == tEstat::Alta || fEstat == tEstat::Modificant;
    const qint64 n = Numero();
    const auto m = LlegeixMoviment(Connexio(), n, fOpcions);
    if (!m) {
        Avisa(QStringLiteral("El movimiento %1 ya no existe: otro usuario lo ha eliminado.").arg(n));
        Buida();
        Codi->clear();
        Codi->setFocus();
        return false;
    }
    // The lock stays in a local pointer until it is granted; on refusal it is destroyed on return
    // and the movement remains only shown.
    auto lock = std::make_unique<tZ72BDLock>();
    // The name stored with the lock is cut to 10 characters. An empty name is replaced by a single
    // control character so that the lock does not have an empty owner.
    const QString usuari = fOpcions.Usuari.left(10);
    if (!lock->Get_Lock(IdBloqueigMoviment(n), tZ72BD_Empresa, usuari.isEmpty() ? QString(QChar(1)) : usuari)) {
        const QString qui = lock->Get_QuiBloqueja(IdBloqueigMoviment(n), tZ72BD_Empresa).trimmed();
        Avisa(qui.isEmpty() ? QStringLiteral("Otro usuario está modificando este movimiento.")
                            : QStringLiteral("El usuario %1 está modificando este movimiento.").arg(qui));
        BotoCancela->setFocus();
        return false;
    }
    // What another workstation saved meanwhile is what the user changes.
    MostraMoviment(*m);
    // This must follow MostraMoviment, which runs Buida: a lock stored in LockALM earlier would be
    // released there. The state is set here for the same reason, as MostraMoviment leaves it as
    // shown.
    LockALM = std::move(lock);
    fEstat = tEstat::Modificant;
    RefrescaBotons();
    return true;
}

bool TKDALIR::eventFilter(QObject* watched, QEvent* e)
{
    // Typing or clicking into a header field or the grid of a shown movement starts changing it;
    // refused, the key or click goes nowhere.
    if (fEstat == tEstat::Mostra &&
        (watched == Data || watched == ComboTipusMoviment || watched == Magatzem || watched == Reixa ||
         watched == Reixa->viewport())) {
        // A double click starts a change on any of these widgets, but a single press does so only
        // outside the grid's viewport, so one click in the grid just selects. Keys count when they
        // give text other than blanks, or are Delete, Backspace or, in the grid, Enter.
        bool edita = e->type() == QEvent::MouseButtonDblClick;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            edita = !k->text().trimmed().isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace ||
                    ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == Reixa);
        }
        if (e->type() == QEvent::MouseButtonPress && watched != Reixa->viewport())
            edita = true;
        if (edita && !IniciaModificacio())
            return true;
    }
    // The state is tested again because the block above may have just changed it: the Enter that
    // starts a modification in the grid also moves the cursor on.
    if (e->type() == QEvent::KeyPress && (watched == Reixa || watched == Magatzem) &&
        (fEstat == tEstat::Alta || fEstat == tEstat::Modificant)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (watched == Reixa) {
                AvancaCursor();
                return true;
            }
            if (fEstat == tEstat::Alta && Reixa->rowCount() > 0) {
                // Enter on a new movement's warehouse opens the grid's first cell.
                Reixa->setFocus();
                Reixa->setCurrentCell(0, Columna(itCodi));
                if (!EditorObert())
                    Reixa->edit(Reixa->currentIndex());
                return true;
            }
        }
    }
    return TZ72FinestraF::eventFilter(watched, e);
}

// Finds an article from typed text and returns its values, or nothing for blank text, "0" or an
// unknown code. parReferencia is written only when an article was found.
std::optional<tZ72Opcions> TKDALIR::BuscaArticle(const QString& parText, QString* parReferencia) const
{
    const QString text = parText.trimmed().toUpper();
    if (text.isEmpty() || text == QLatin1String("0"))
        return std::nullopt;
    QString normalitzat;
    NormalitzaCodiArticleFil(text, Principal(), normalitzat);
    QString referencia;
    tZ72Opcions fila;
    BuscaArticlePerCodi(normalitzat, QVariant(), referencia, fila, Principal());
    // Success is judged by the code in the row brought back, not by a result of the search.
    if (!EsArticle(fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString()))
        return std::nullopt;
    if (parReferencia)
        *parReferencia = referencia;
    return fila;
}


// Checks the lines, gathers header and grid into a movement, stores it and loads it back. Each
// early return leaves the state and the lock untouched, so the user can correct the lines and save
// again.
bool TKDALIR::Grava()
{
    if (fEstat != tEstat::Alta && fEstat != tEstat::Modificant)
        return false;
    for (int f = 0; f < Reixa->rowCount(); ++f) {
        if (!ValidaLinia(f)) {
            Reixa->setCurrentCell(f, Columna(itCodi));
            return false;
        }
    }
    tKDMoviment m;
    m.Numero = Numero();
    m.Data = DataCapcalera();
    if (!m.Data.isValid()) {
        Avisa(QStringLiteral("La fecha del movimiento no es válida."));
        return false;
    }
    m.Tipus = Tipus();
    m.Magatzem = MagatzemCapcalera();
    m.Linies = LiniesReixa();
    const bool nou = fEstat == tEstat::Alta;
    tKDErrorMoviment e = nou ? GravaMovimentNou(Connexio(), m, fOpcions) : GravaMoviment(Connexio(), m, fOpcions, true, fNumeroPendents);
    if (e.Resultat == tKDResultatMoviment::ArticlesInexistents) {
        // Created only when the user agrees; then the save is tried once more.
        if (!Confirma(e.Text + QStringLiteral("\n¿Desea crearlos?")))
            return false;
        QString error;
        // Each one with the article file's predefined values, as the article window creates it.
        const auto crea = [](const QString& parCodi) { return CreaRegistrePerDefecte(NumTaulaKDART, parCodi); };
        if (!CreaArticlesInexistents(Connexio(), e.Articles, &error, crea)) {
            Avisa(error);
            return false;
        }
        e = nou ? GravaMovimentNou(Connexio(), m, fOpcions) : GravaMoviment(Connexio(), m, fOpcions, true, fNumeroPendents);
    }
    // A second attempt that still reports missing articles also ends here as an ordinary error, so
    // the question is asked only once.
    if (e.Resultat != tKDResultatMoviment::Gravat) {
        Avisa(e.Text);
        return false;
    }
    // The save is done, so the editing state and the lock are dropped before reading back. The
    // number is written again so that it still shows if the reload fails.
    Buida();
    Codi->setText(QString::number(m.Numero));
    const bool carregat = Carrega(m.Numero);
    // What was saved, said once the movement shows as stored.
    int linies = 0;
    // Blank rows and code "0" are not counted: codes "A1", "" and "0" give 1, and the message then
    // uses the singular.
    for (const tKDCellesMoviment& l : m.Linies)
        if (const QString codi = l[size_t(itCodi)].trimmed(); !codi.isEmpty() && codi != QLatin1String("0"))
            ++linies;
    Informa(QStringLiteral("Se ha grabado el movimiento %1 (%2) con %3 %4.")
                .arg(m.Numero)
                .arg(ComboTipusMoviment->itemText(ComboTipusMoviment->findData(int(m.Tipus))).toLower())
                .arg(linies)
                .arg(linies == 1 ? QStringLiteral("línea") : QStringLiteral("líneas")));
    return carregat;
}

// Returns true when the window has been emptied or already was, and false when the user chooses to
// stay. With parPregunta false nothing is asked.
bool TKDALIR::Abandona(bool parPregunta)
{
    if (fEstat == tEstat::Buit)
        return true;
    if (fEstat == tEstat::Alta || fEstat == tEstat::Modificant) {
        // A modification always asks. A new movement asks only if some line has a code or a
        // description, so an untouched one is dropped silently.
        bool algo = fEstat == tEstat::Modificant;
        for (int f = 0; f < Reixa->rowCount() && !algo; ++f)
            algo = !Cella(f, itCodi).isEmpty() || !Cella(f, itDescripcio).isEmpty();
        if (parPregunta && algo &&
            !Confirma(fEstat == tEstat::Alta ? QStringLiteral("¿Desea abandonar el movimiento nuevo sin grabarlo?")
                                            : QStringLiteral("¿Desea abandonar los cambios del movimiento?")))
            return false;
        // Must run before Buida, which sets fNumeroPendents to 0. An exception is shown to the
        // user but does not keep the window from being emptied.
        try {
            Stocks.Finalitza(CanalMoviment, SerieMoviment, int(fNumeroPendents));
        } catch (const std::exception& e) {
            Avisa(QString::fromUtf8(e.what()));
        }
    }
    Buida();
    Codi->clear();
    Codi->setFocus();
    return true;
}

// Goes through IniciaModificacio first, so the movement is known to exist and is locked before the
// question. Answering no leaves it open in modification, lock included.
bool TKDALIR::EsborraMostrat()
{
    if (fEstat != tEstat::Mostra && fEstat != tEstat::Modificant)
        return false;
    if (!IniciaModificacio())
        return false;
    const qint64 n = Numero();
    if (!Confirma(QStringLiteral("¿Desea eliminar el movimiento %1?").arg(n)))
        return false;
    QString error;
    if (!EsborraMoviment(Connexio(), n, &error)) {
        Avisa(error);
        return false;
    }
    // By now the movement is deleted, so an error here is not reported and the window is emptied
    // all the same.
    try {
        Stocks.Finalitza(CanalMoviment, SerieMoviment, int(fNumeroPendents));
    } catch (const std::exception&) {
    }
    Buida();
    Codi->clear();
    return true;
}

// Having nothing to delete counts as success and asks nothing. Otherwise the question gives the
// number of lines, not of movements.
bool TKDALIR::EsborraDesDe(qint64 parDesDe)
{
    const qint64 linies = LiniesMovimentsDesDe(Connexio(), parDesDe);
    if (linies == 0)
        return true;
    if (!Confirma(QStringLiteral("Se borrarán %1 líneas de movimientos de almacén. ¿Desea continuar?").arg(linies)))
        return false;
    QString error;
    if (!EsborraMovimentsDesDe(Connexio(), parDesDe, &error)) {
        Avisa(error);
        return false;
    }
    return true;
}

void TKDALIR::Imprimeix(bool parDirecte)
{
    if (fEstat == tEstat::Buit)
        return;
    ImprimeixMoviment(parDirecte, false);
}

// Passes the shown movement to the listing as named options. Imprimeix returns at once on an empty
// window, so the list of every movement is reached only by calling this directly.
void TKDALIR::ImprimeixMoviment(bool parDirecte, bool parCorreu)
{
    RegistraInformesMagatzem();
    tZ72Opcions o;
    if (fEstat == tEstat::Buit) {
        // While empty the list opens on every movement.
        MostraLlistat(ClasseLlista<TKDALLRF>(), OperacioMovimentsMagatzem, 4350, o);
        return;
    }
    if (parCorreu)
        o.fPosaValorOpcio(QStringLiteral("{CorrespondenciaDirecta}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Movimiento"), QString::number(Numero()));
    // The date goes without separators: 5 March 2024 becomes "050324".
    o.fPosaValorOpcio(QStringLiteral("Fecha"), DataCapcalera().toString(QStringLiteral("ddMMyy")));
    // A transfer printed directly is sent with warehouse 0; otherwise the header's warehouse is
    // used. Below, counts and adjustments share the type "R".
    o.fPosaValorOpcio(QStringLiteral("Numero_Almacen"), EsTraspas() && parDirecte ? 0 : MagatzemCapcalera());
    o.fPosaValorOpcio(QStringLiteral("Tipo"), EsTraspas() ? QStringLiteral("T") : QStringLiteral("R"));
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    MostraLlistat(ClasseLlista<TKDALLRF>(), OperacioMovimentsMagatzem, 4350, o);
}

// Shows the current line's article in each warehouse in a modal dialog. The dialog lives on the
// stack and owns its widgets, so they all go when the method returns.
void TKDALIR::MostraSituacio()
{
    const int r = Reixa->currentRow();
    const QString codi = r >= 0 ? Cella(r, itCodi) : QString();
    if (!EsArticle(codi))
        return;
    QDialog d(this);
    d.setObjectName(QStringLiteral("KDALIR2"));
    d.setWindowTitle(QStringLiteral("Situación Almacenes"));
    auto* l = new QVBoxLayout(&d);
    auto* g = new QTableWidget(0, 3, &d);
    g->setObjectName(QStringLiteral("Reixa"));
    g->setHorizontalHeaderLabels({QStringLiteral("Alm."), QStringLiteral("Salidas del año"), QStringLiteral("Existencias")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const tKDSituacioMagatzem& s : SituacioMagatzems(Connexio(), codi)) {
        const int f = g->rowCount();
        g->insertRow(f);
        g->setItem(f, 0, new QTableWidgetItem(QString::number(s.Magatzem)));
        g->setItem(f, 1, new QTableWidgetItem(TextQuantitatMoviment(s.Sortides, fOpcions.DecimalsQuantitat)));
        g->setItem(f, 2, new QTableWidgetItem(TextQuantitatMoviment(s.Existencies, fOpcions.DecimalsQuantitat)));
    }
    l->addWidget(g);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    // Qt gives the Close button the reject role, so rejected is the signal that arrives.
    connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(bb);
    d.resize(342, 396);
    d.exec();
}

// Abandona asks about unsaved work; if the user stays, ignoring the event keeps the window open.
void TKDALIR::closeEvent(QCloseEvent* e)
{
    if (!Abandona()) {
        e->ignore();
        return;
    }
    TZ72FinestraF::closeEvent(e);
}
