// The keyboard sale window: the header (table, waiter, series) and the document loaded, locked, saved and cleared.
#include "VQ.Operacions.TPV.h"

#include "VQ.Operacions.TPV.Intern.h"

using namespace VQTPVIntern;

// --- Header ----------------------------------------------------------------------------------------

bool TVQTPV::ValidaTaula(const QString& parText)
{
    // A call that arrives while this one still runs, say from a focus change or a message box
    // below, answers false and touches nothing. The scope guard clears the flag on each way out,
    // an exception included.
    if (fValidantTaula)
        return false;
    fValidantTaula = true;
    auto fi = qScopeGuard([this] { fValidantTaula = false; });
    tVQTPC_Dades& m = *fDades;
    const QString text = parText.trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    // A blank field is legal and means no table, but toInt fails on it, hence the isEmpty test
    // first. Text such as 12a or -3 puts back fTaulaInicial, the last table accepted.
    if (!text.isEmpty() && (!ok || n < 0)) {
        EditNumeroTaula->setText(fTaulaInicial);
        return false;
    }
    // With no document on the screen there are three outcomes: blank starts a ticket that is not
    // stored yet, a table with a document loads it, and a table without one gets a new empty
    // document, stored and locked.
    if (m.fEstat() == eTPC_Buit) {
        if (text.isEmpty()) {
            // A sale without a table: a ticket.
            m.DadesEmpresa.TipusOperacio = etdTPV_Ticket;
            PosaNomDocument();
            EditNumeroCambreroVenedor->setFocus();
            return true;
        }
        if (FerCarregaDocumentSegonsTaula(tTPCF_Igual, n, 0)) {
            m.fNO_ExisteixDocumentAnterior = m.fNO_ExisteixDocumentSeguent = false;
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            return true;
        }
        // The load answers false for more than one reason, and this flag singles out a document
        // held by another terminal. Without the test the code below would store a new document for
        // a table already open elsewhere.
        if (fRefusatPerBloqueig) {
            EditNumeroTaula->setText(fTaulaInicial);
            EditNumeroTaula->selectAll();
            return false;
        }
        int persones = 0;
        if (m.SincronitzaKDMES_M(n)) {
            persones = m.CacheMES_M.fBuscaValorOpcio(QStringLiteral("M_PERSONAS")).toInt();
        } else {
            // The question is asked only if the plan holds at least one table; with an empty plan
            // any number goes through. Answer 6 is the one that rejects the table.
            dal::Query q(tVQTPC_B::Connexio(), QStringLiteral("SELECT M_TIPO_REG FROM KDMES WHERE M_TIPO_REG='M'"));
            if (q.Open() && !q.Eof()) {
                EditNumeroTaula->setText(text);
                if (Missatge(55451, QStringLiteral("La mesa %1 no está en el plano de mesas. ¿Rechazarla?"),
                             {text}, mtConfirmation, 3) == 6) {
                    EditNumeroTaula->setText(fTaulaInicial);
                    return false;
                }
            }
        }
        if (EditPersones->text().trimmed().isEmpty() && persones > 0)
            EditPersones->setText(QString::number(persones));
        m.pTaula = text;
        m.DadesEmpresa.TipusOperacio = m.VQRetornaTipusDocumentSegonsTaulaZonaClient();
        if (m.DadesEmpresa.TipusOperacio == etdTPV_Factura) {
            // The waiter's own invoice series wins over that of customer 0, whose record is loaded
            // here: with B for the waiter and C for the customer the series is B, and with the
            // waiter's blank it is C.
            m.SincronitzaKDCLI(0);
            QString serie;
            if (m.VenedorCambrerEscollit >= 0 && m.SincronitzaKDVEN(m.VenedorCambrerEscollit))
                serie = m.CacheVEN.fBuscaValorOpcio(QStringLiteral("V_SER_FAC")).toString().trimmed();
            if (serie.isEmpty())
                serie = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString().trimmed();
            m.DadesEmpresa.SerieFactura = serie;
            m.DocumentAparcat.Capcalera.V_SER_FAC = serie;
        }
        PosaNomDocument();
        // The field must hold the number before the store, because FerGravaDocument takes table
        // and diners from the edit fields.
        EditNumeroTaula->setText(text);
        // The table is taken at once: its empty document is stored, so that every terminal sees it.
        if (!FerGravaDocument(etOcupat))
            return false;
        m.SerFEstat(eTPC_Alta);
        // The lock is named after V_NUM_CAP, and none is taken for a number of 0 or less, so
        // Bloqueja comes after the store. If it is refused, the window goes back to the empty
        // state.
        if (!Bloqueja()) {
            m.SerFEstat(eTPC_Buit);
            return false;
        }
        fTaulaInicial = text;
        CanviaColors();
        EditNumeroCambreroVenedor->setFocus();
        return true;
    }
    // A document on the screen: typing another table moves or joins it.
    if (!text.isEmpty() && text != fTaulaInicial) {
        // numCap receives the number of the document on table n. Reserved, invoiced and collected
        // tables are refused, an occupied one is joined and the rest count as free. With table 5
        // on the screen, typing 8 joins the two if 8 is occupied and moves the document if it is
        // free.
        int numCap = 0;
        const tEstatDocumentTPV estat = tVQTPC_B::EstatTaulaSiOcupadaoCobrada(n, numCap);
        const int id = estat == etReserva ? 51079 : estat == etFacturat ? 51019 : estat == etCobrat ? 51098 : 0;
        if (id) {
            const char* defecte = estat == etReserva ? "La mesa %1 está reservada."
                                  : estat == etFacturat ? "La mesa %1 está facturada."
                                                        : "La mesa %1 está cobrada.";
            Missatge(id, QString::fromUtf8(defecte), {text}, mtWarning, 4);
            EditNumeroTaula->setText(fTaulaInicial);
            EditNumeroTaula->setFocus();
            return false;
        }
        if (estat == etOcupat)
            return JuntaAmbTaula(n, numCap);
        // A free table: the document moves there.
        m.pTaula = text;
        m.DocumentAparcat.Capcalera.V_MESA = n;
        if (!FerGravaDocument(m.EstatDocument() == etLliure ? etOcupat : m.EstatDocument())) {
            EditNumeroTaula->setText(fTaulaInicial);
            return false;
        }
        // Changed only once the store has worked: until then the old number is the one to fall
        // back on.
        fTaulaInicial = text;
        tVQTPC_B::RefrescaStatusTaulaAPlanell(n);
    }
    // A blank or unchanged number also lands here. Line amounts are worked out before the totals,
    // and the totals before they are shown.
    m.Recalcular_Ives_PreusUnit_Imports_Linies();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    PosaNomDocument();
    return true;
}

// Joins the document on the screen into that of table parTaula, after asking. parNumCap is the
// other document's number, used to lock it while RutinaJuntarTaules works. True means that the
// joined document has been loaded; a refusal puts the old table number back.
bool TVQTPV::JuntaAmbTaula(int parTaula, int parNumCap)
{
    tVQTPC_Dades& m = *fDades;
    const QString text = QString::number(parTaula);
    const auto refusa = [this] {
        EditNumeroTaula->setText(fTaulaInicial);
        EditNumeroTaula->setFocus();
        return false;
    };
    if (Missatge(51075, QStringLiteral("La mesa %1 está ocupada. ¿Desea juntar las dos mesas?"), {text}, mtConfirmation, 3) != 6)
        return refusa();
    // The other table's document is held while the lines move; a lock held elsewhere is told by the model.
    if (!m.Bloqueja2PerDocumentAparcat(parNumCap))
        return refusa();
    bool junt = false;
    try {
        junt = m.RutinaJuntarTaules(parTaula);
    } catch (const Exception& e) {
        // Released before MostraError, which throws again when the connection is gone and would
        // otherwise leave the other document locked.
        m.DesBloqueja2PerDocumentAparcat();
        MostraError(e);
    }
    m.DesBloqueja2PerDocumentAparcat();
    if (!junt)
        return refusa();
    // This document is now part of the other one: the window shows the joined document.
    PosaTotEnBlanc();
    if (!FerCarregaDocumentSegonsTaula(tTPCF_Igual, parTaula, 0)) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(parTaula);
    m.fNO_ExisteixDocumentAnterior = m.fNO_ExisteixDocumentSeguent = false;
    PosaPosicio(epBotons);
    BotoINT->setFocus();
    return true;
}

bool TVQTPV::ValidaCambrer(const QString& parText)
{
    tVQTPC_Dades& m = *fDades;
    QString text = parText.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    const int n = text.toInt();
    if (!m.SincronitzaKDVEN(n)) {
        Missatge(51202, QStringLiteral("El camarero %1 no existe."), {text}, mtWarning, 4);
        EditNumeroCambreroVenedor->selectAll();
        return false;
    }
    EditNumeroCambreroVenedor->setText(text);
    m.pVenedorCambrerDocument = n;
    m.DocumentAparcat.Capcalera.V_VEN_CAM = n;
    // With the diners field in use the sale is not opened yet: PersonesEnter changes the state and
    // goes to the lines. With the field disabled that step is done here.
    if (EditPersones->isEnabled()) {
        EditPersones->setFocus();
        // The table's seats are a proposal: typed over, not appended to.
        EditPersones->selectAll();
    } else {
        if (m.fEstat() == eTPC_Buit)
            m.SerFEstat(eTPC_Alta);
        AnarALinies();
    }
    return true;
}

void TVQTPV::PersonesEnter()
{
    fDades->DocumentAparcat.Capcalera.V_PERSONAS = EditPersones->text().trimmed().toInt();
    if (fDades->fEstat() == eTPC_Buit)
        fDades->SerFEstat(eTPC_Alta);
    AnarALinies();
}

// Accepts one letter from A to U in either case, so b is taken as B. The length is tested apart
// because AB sorts between A and U and would pass the comparison. A rejected text leaves the model
// as it was.
bool TVQTPV::ValidaSerie(const QString& parText)
{
    const QString s = parText.trimmed().toUpper();
    if (s.size() != 1 || s < QLatin1String("A") || s > QLatin1String("U")) {
        Missatge(55500, QStringLiteral("La serie debe ir de la A a la %1."), {QStringLiteral("U")}, mtInformation, 4);
        return false;
    }
    if (s != fDades->DadesEmpresa.SerieFactura) {
        fDades->DadesEmpresa.SerieFactura = s;
        fDades->RecalculaDocument();
        fDades->PeuCalculaTotals();
        fDades->PeuPosaTotals();
    }
    EditSerieFactura->setText(s);
    AnarALinies();
    return true;
}

// Takes the cursor to the code cell of the last row, ready for an article. A loaded document may
// have given up its lock when it was parked, so it is checked and locked again first; if that
// fails the grid is not entered.
void TVQTPV::AnarALinies()
{
    if (fDades->fEstat() == eTPC_Carregat && !ComprovaDocumentLliure())
        return;
    TreuFilesBuidesFinals();
    // The grid must end in one blank row to type on: two articles followed by three blank rows are
    // trimmed to two rows and then grow to three, with the cursor on index 2.
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    PosaPosicio(epReixaCodi);
    Reixa->setEnabled(true);
    Reixa->setFocus();
    Reixa->Posiciona(fDades->kColTPVCodi, Reixa->RowCount() - 1);
    Reixa->EntraACellActual();
    PosaPosicio(epReixaCodi);
}

// A row counts as used with either a code or a description, so a line of text alone survives.
// Blank rows between used ones stay, and row 0 is never cut. The editor is closed first because it
// may sit on a row about to go.
void TVQTPV::TreuFilesBuidesFinals()
{
    tVQTPC_Dades& m = *fDades;
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    int n = Reixa->RowCount();
    while (n > 1 && Reixa->Cells(m.kColTPVCodi, n - 1).trimmed().isEmpty() &&
           Reixa->Cells(m.kColTPVDescripcio, n - 1).trimmed().isEmpty())
        --n;
    if (n < Reixa->RowCount())
        Reixa->SetRowCount(n);
}

// --- Documents -------------------------------------------------------------------------------------

bool TVQTPV::DescripcioArticleBuida(const QString& parCodi, bool& parBuida)
{
    // The return value tells whether the answer is known, and parBuida is untouched when it is
    // not. An unknown code is queued instead of read, so that the caller does not wait for the
    // database; the repaint after the read lets it ask again.
    const QString codi = parCodi.trimmed();
    // The article the engine holds (the line being entered) answers without a read, and freshest.
    const tZ72Opcions& art = fDades->CacheART;
    if (art.Count() > 0 && art.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed() == codi) {
        parBuida = art.fBuscaValorOpcio(QStringLiteral("A_DESCRIP")).toString().trimmed().isEmpty();
        fDescripcioArticleBuida.insert(codi, parBuida);
        return true;
    }
    const auto it = fDescripcioArticleBuida.constFind(codi);
    if (it != fDescripcioArticleBuida.constEnd()) {
        parBuida = *it;
        return true;
    }
    if (!fDescripcionsPerLlegir.contains(codi)) {
        if (fDescripcionsPerLlegir.isEmpty())
            QTimer::singleShot(0, this, [this] { LlegeixDescripcionsPendents(); });
        fDescripcionsPerLlegir << codi;
    }
    return false;
}

void TVQTPV::LlegeixDescripcionsPendents()
{
    // The queue is emptied before any read. DescripcioArticleBuida sets a timer only when it finds
    // the queue empty, so a code asked for from now on gets a timer of its own.
    const QStringList codis = std::exchange(fDescripcionsPerLlegir, {});
    if (codis.isEmpty())
        return;
    // Not blank until read: a read that fails is not asked again at every paint.
    for (const QString& codi : codis)
        fDescripcioArticleBuida.insert(codi, false);
    for (const QString& codi : codis) {
        tZ72Opcions art;
        if (tVQTPC_B::SincronitzaKDART(codi, art)
            && art.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed() == codi)
            fDescripcioArticleBuida.insert(codi, art.fBuscaValorOpcio(QStringLiteral("A_DESCRIP")).toString().trimmed().isEmpty());
    }
    if (Reixa)
        Reixa->Invalidate();
}

void TVQTPV::MostraDocumentCarregat()
{
    tVQTPC_Dades& m = *fDades;
    // A document loaded again reads its articles again (one may have been changed meanwhile).
    fDescripcioArticleBuida.clear();
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    EditNumeroTaula->setText(c.V_MESA ? QString::number(c.V_MESA) : QString());
    EditNumeroCambreroVenedor->setText(QString::number(c.V_VEN_CAM));
    EditPersones->setText(c.V_PERSONAS ? QString::number(c.V_PERSONAS) : QString());
    EditNumeroClient->setText(QString::number(c.V_CLIENTE));
    // Taken from the field and not from V_MESA, so that a document without a table is kept as
    // blank text and not as 0. ValidaTaula compares with this form and puts it back.
    fTaulaInicial = EditNumeroTaula->text();
    m.SincronitzaKDVEN(c.V_VEN_CAM);
    CanviaColors();
    PosaNomDocument();
    MostraDadesClient();
    MostraDisplay();
}

bool TVQTPV::FerCarregaDocumentSegonsTaula(tTPC_BDireccio parDireccio, int parTaula, int parNumCap)
{
    return CarregaDocument(parDireccio, parTaula, parNumCap);
}

bool TVQTPV::FerCarregaDocumentSegonsID(int parNumCap)
{
    return CarregaDocument(tTPCF_Igual, -1, parNumCap);
}

// Loads by table and by number both pass here: the lock held so far is released, the document is
// read, then locked, then shown. Locking follows the read because V_NUM_CAP may be known only
// then, as when the last document is asked for. A table of -1 means a search by number.
bool TVQTPV::CarregaDocument(tTPC_BDireccio parDireccio, int parTaula, int parNumCap)
{
    fRefusatPerBloqueig = false;
    AlliberaBloqueigDocument();
    tVQTPC_ResultatCarrega r = rcTPC_NoCarregat;
    try {
        r = fDades->FerCarregaDocumentSegonsTaulaoClient(parDireccio, parTaula, parTaula == -1 ? -1 : 0, parNumCap);
    } catch (const Exception& e) {
        MostraError(e);
        return false;
    }
    if (r == rcTPC_AltraVenedorCambrer) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    if (r != rcTPC_Carregat)
        return false;
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    // Another terminal working on it: the user is told who holds it and it is not shown.
    if (!TeBloqueigLliure(c.V_NUM_CAP, c.V_MESA)) {
        // The model already holds the document just read, so it is emptied again: left there, it
        // could be edited without a lock.
        PosaTotEnBlanc();
        fRefusatPerBloqueig = true;
        return false;
    }
    MostraDocumentCarregat();
    return true;
}

// Takes the lock and keeps it, besides answering whether it was free. Document 120 is locked as
// cap=120. A document without a number, and the product that works without locks, get true with no
// lock taken.
bool TVQTPV::TeBloqueigLliure(int parNumCap, int parTaula)
{
    if (ProducteSenseBloqueig() || parNumCap <= 0)
        return true;
    const QString id = QStringLiteral("cap=%1").arg(parNumCap);
    const QString usuari = GLOB().ThreadPrincipal->LUsuari();
    if (fBloqueig.Get_Lock(id, tZ72BD_Empresa, usuari.isEmpty() ? QStringLiteral("?") : usuari))
        return true;
    fRefusatPerBloqueig = true;
    QString qui;
    try {
        qui = fBloqueig.Get_QuiBloqueja(id, tZ72BD_Empresa).trimmed();
    } catch (const Exception&) {
    }
    Missatge(51250, QStringLiteral("La mesa %1 está abierta en otro terminal (usuario %2)."),
             {QString::number(parTaula), qui.isEmpty() ? QStringLiteral("?") : qui}, mtWarning, 4);
    return false;
}

bool TVQTPV::ProducteSenseBloqueig()
{
    return ExisteixGLOB() && GLOB().Programa2B().trimmed().toUpper() == QLatin1String("PW");
}

// Can be called again at any time: a lock already held on this same document is kept, and one on
// another document is given up before this one is asked for.
bool TVQTPV::Bloqueja()
{
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    if (fBloqueig.HiHaAlgunBloqueig() && fBloqueig.LockedID() == QStringLiteral("cap=%1").arg(c.V_NUM_CAP))
        return true;
    fBloqueig.Release_Lock();
    return TeBloqueigLliure(c.V_NUM_CAP, c.V_MESA);
}

void TVQTPV::AlliberaBloqueigDocument()
{
    if (!ProducteSenseBloqueig())
        fBloqueig.Release_Lock();
}

// Asked before a change to the document; true lets the caller go on. An unstored document or a
// lock in hand passes at once. Otherwise the stored copy is looked up: if it is gone the window is
// cleared, and if it is collected it passes without a lock. On false the caller must drop its
// action, since the screen may by then show something else.
bool TVQTPV::ComprovaDocumentLliure()
{
    const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
    if (c.V_NUM_CAP == 0 || ProducteSenseBloqueig() || fBloqueig.HiHaAlgunBloqueig())
        return true;
    tVQTPC_B_DadesDocumentAparcat d;
    if (!tVQTPC_B::CarregaDocumentSegonsID(c.V_NUM_CAP, d)) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    if (d.Capcalera.V_ESTADO == etCobrat)
        return true;
    // The lock comes before the comparison, so that no terminal respecting it can change the
    // document between the check and the caller's store.
    if (!Bloqueja())
        return false;
    // Held again, but another terminal may have worked on the document while it was free: what
    // this screen shows is never written over that.
    if (!fDades->DocumentCanviatPerAltreTerminal())
        return true;
    MostraDocumentCanviat();
    return false;
}

void TVQTPV::MostraDocumentCanviat()
{
    // Both numbers are copied now because the clearing below empties the header they come from.
    const int numCap = fDades->DocumentAparcat.Capcalera.V_NUM_CAP;
    const int taula = fDades->DocumentAparcat.Capcalera.V_MESA;
    PosaTotEnBlanc();
    const bool carregat = numCap != 0 && FerCarregaDocumentSegonsID(numCap);
    if (carregat) {
        PosaPosicio(epBotons);
        BotoINT->setFocus();
    } else {
        PosaTotEnBlancIEnfocaCapcalera();
    }
    const QString que = taula != 0 ? QStringLiteral("La mesa %1").arg(taula) : QStringLiteral("El documento %1").arg(numCap);
    const QString ara = carregat ? QStringLiteral(": se muestra lo que hay guardado ahora")
                                 : QStringLiteral(" y ya no se puede abrir aquí");
    Missatge(0,
             QStringLiteral("%1 se ha modificado en otro terminal mientras tanto%2. Lo que no estaba guardado en esta "
                            "pantalla no se ha guardado."),
             {que, ara}, mtWarning, 4);
}

// Call it only from within a catch block: the bare throw passes on the exception being handled,
// and with none in progress it would end the program.
void TVQTPV::MostraError(const Exception& parError)
{
    // Met the closed connection: the program's handler offers to connect again and then gives the
    // step again; the client's own words are never the person's message.
    if (ConnexioSessioTancada())
        throw;
    MostraMissatge(parError.message(), mtError, 4, 0, windowTitle(), bdAceptar);
}

// Answers whether the store worked; an ordinary error has been shown by then, so callers just
// stop. The order matters: trailing blank rows go first, totals are worked out on what is left,
// then the store runs, and after it the blank entry row comes back.
bool TVQTPV::FerGravaDocument(tEstatDocumentTPV parEstat)
{
    tVQTPC_Dades& m = *fDades;
    TreuFilesBuidesFinals();
    m.PeuCalculaTotals();
    // The model stores it (reserved while it has no lines) and prints the kitchen tickets of the
    // lines changed since the last park.
    try {
        m.FerGravaDocument(parEstat, EditNumeroTaula->text().trimmed().toInt(), EditPersones->text().trimmed().toInt());
    } catch (const Exception& e) {
        // Lost with the connection: the program's handler offers to connect again and then gives
        // the key or click that asked for this again (the store's transaction went with the session).
        if (ConnexioSessioTancada())
            throw;
        MostraMissatge(e.message(), mtError, 4, 0, windowTitle(), bdAceptar);
        return false;
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, 4, 0, windowTitle(), bdAceptar);
        return false;
    }
    tVQTPC_B::RefrescaStatusTaulaAPlanell(m.DocumentAparcat.Capcalera.V_MESA);
    if (!Reixa->EstaFilaBuida(Reixa->RowCount() - 1))
        fReixaModel->InsertaFila(Reixa->RowCount());
    CanviaColors();
    return true;
}

// Serves in the middle of a load or a join too, so it does not send the cursor to the header or
// change the position; PosaTotEnBlancIEnfocaCapcalera adds that. The lock is released before the
// document it belongs to is forgotten.
void TVQTPV::PosaTotEnBlanc()
{
    if (!fDades)
        return;
    AlliberaBloqueigDocument();
    fDades->PosaTotEnBlanc();
    fDades->DocumentAparcat.Buida();
    EditNumeroClient->clear();
    EditNumeroTaula->clear();
    EditNumeroCambreroVenedor->clear();
    EditPersones->clear();
    fTaulaInicial.clear();
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    Reixa->SetRowCount(1);
    for (int c = 0; c < Reixa->ColCount(); ++c)
        Reixa->SetCells(c, 0, QString());
    Reixa->SetRow(0);
    PanelClient->clear();
    LObservacions->clear();
    LObservacionsArticle->clear();
    fDades->QuelmRowCodiRepetit = fDades->QuelmRowCodiRepetitBo = -1;
    fDades->QuelmFetRetroaCodiRep = false;
    fDades->PeuPosaTotalsEnBlanc();
    MostraDisplay();
    CanviaColors();
    PosaNomDocument();
}

void TVQTPV::PosaTotEnBlancIEnfocaCapcalera()
{
    PosaTotEnBlanc();
    PosaPosicio(epNumeroTaula);
    EditNumeroTaula->setEnabled(true);
    EditNumeroTaula->setFocus();
}

void TVQTPV::CanviaIdiomaDocument()
{
    tVQTPC_Dades& m = *fDades;
    // The next language from 1 to 6 that the company names; after the last one, none.
    int idioma = 0;
    // From language 2, with I_IDIOMA3 blank and I_IDIOMA4 filled, the result is 4. From 6 the loop
    // does not run and the result is 0.
    for (int n = m.DadesEmpresa.Idioma + 1; n <= 6 && idioma == 0; ++n)
        if (!ValorINI(QStringLiteral("I_IDIOMA%1").arg(n)).toString().trimmed().isEmpty())
            idioma = n;
    m.DadesEmpresa.Idioma = idioma;
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument());
    CanviaColors();
}

void TVQTPV::PosaNomDocument()
{
    switch (fDades->DadesEmpresa.TipusOperacio) {
    case etdTPV_Ticket:
        NomTipusDocument->setText(Tx(51005, "Ticket"));
        break;
    case etdTPV_Albara:
        NomTipusDocument->setText(Tx(51006, "Albarán"));
        break;
    case etdTPV_Factura:
        NomTipusDocument->setText(Tx(51007, "Factura"));
        break;
    }
}

void TVQTPV::CanviaColors()
{
    tVQTPC_Dades& m = *fDades;
    const tEstatDocumentTPV estat = m.fEstat() == eTPC_Buit ? etLliure : m.EstatMostrat();
    QString text;
    QColor fons = palette().color(QPalette::Window);
    // Only the free state depends on I_REC_FACT: set to M, it shows on a pink ground whether the
    // sale is at the counter or at a table.
    if (estat != etLliure || ValorINIText(QStringLiteral("I_REC_FACT")) != QLatin1String("M")) {
        text = Tx(kIdEstat[estat], kTextEstat[estat]);
    } else {
        fons = QColor(255, 213, 213);
        text = m.VendaMostrador ? Tx(55503, "VENTA MOSTRADOR") : Tx(55504, "VENTA MESA");
    }
    const QColor color = kColorEstat[estat];
    const int idioma = m.DadesEmpresa.Idioma;
    if (idioma >= 1 && idioma <= 6) {
        const QString nom = ValorINI(QStringLiteral("I_IDIOMA%1").arg(idioma)).toString().trimmed();
        if (!nom.isEmpty())
            text = text.isEmpty() ? nom : text + QStringLiteral("/") + nom;
    }
    TexteEstatTaula->setText(text);
    TexteEstatTaula->setVisible(!text.trimmed().isEmpty());
    QPalette pe = TexteEstatTaula->palette();
    pe.setColor(QPalette::Window, fons);
    pe.setColor(QPalette::WindowText, color);
    TexteEstatTaula->setPalette(pe);
    QPalette pn = NomTipusDocument->palette();
    pn.setColor(QPalette::WindowText, color);
    NomTipusDocument->setPalette(pn);
    PeuReixa->setStyleSheet(QStringLiteral("QFrame#PeuReixa { border: 2px solid %1; } QLabel { color: %1; }")
                                .arg(color.name()));
    // The tint is one fifth colour and four fifths white: the occupied state's 128, 0, 128 gives
    // (128 + 1020) / 5 = 229, then 204 and 229.
    QPalette pd = Display->palette();
    // The pale tint of the state's colour.
    pd.setColor(QPalette::Window, QColor((color.red() + 4 * 255) / 5, (color.green() + 4 * 255) / 5,
                                         (color.blue() + 4 * 255) / 5));
    pd.setColor(QPalette::WindowText, color.darker(150));
    Display->setPalette(pd);
    // TColor takes red in the low byte and blue in the high one: the reserved state's 0, 117, 234
    // becomes 0xEA7500.
    Reixa->SetColor(TColor(color.red() | (color.green() << 8) | (color.blue() << 16)));
    Reixa->Invalidate();
}
