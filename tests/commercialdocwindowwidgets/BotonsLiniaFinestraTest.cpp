// The document window's two-line buttons worked on every engine: the posted mark of an invoice
// with its own right (refused without it, stored bound, a failure leaving the mark as shown),
// the amount column cycled and swapped back, the line buttons (numbered discounts, the line
// attribute, VAT out of a price, the size-and-colour grid, its refusal on a concept line), a
// quotation's party made a customer (an occasional party and a pre-customer, a failure at each
// step leaving the databases as they were), and lines copied and pasted through the clipboard
// with the preview marking refused lines.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "EnObrirModal.h"
#include "KD.Operacions.VECL3.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "KD.Operacions.Vendes.h"
#include "ProcesFill.h"
#include "ServidorX.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QSet>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

// A window that answers for the user: the hooks that would show a message or open another window
// are overridden to record what they were given and return at once. The tests set its answers and
// read its records as plain fields.
class FinestraBotons : public TKDVECL {
public:
    using TKDVECL::TKDVECL;
    // Avisa and Confirma write to the same list, so an expected value such as {39708, 93804}
    // checks the ids and also the order in which they were raised.
    void Avisa(int id, const QStringList& args) override
    {
        Missatges << id;
        Arguments << args;
    }
    // Always yes, so a test goes past the question; that it was asked still shows by its id in
    // Missatges. The arguments are not kept.
    bool Confirma(int id, const QStringList&, tBotonsPregunta, int) override
    {
        Missatges << id;
        return true;
    }
    // Empty on purpose: a button that leads to one of these windows must not leave the test
    // waiting on it. The search for a party returns 0 as its result.
    void ObreCobramentsFactura(const QString&, int, const QDate&, int) override {}
    void ObreFitxaParticipant(int, int) override {}
    void ObreCercaArticle() override {}
    qint64 ObreCercaParticipant(int) override { return 0; }
    // Kept apart from Missatges; the conversion tests print this list when a check on the moved
    // lines fails.
    void AvisaError(const QString& e) override { Errors << e; }
    int SegonsEsperaGravar() const override { return 1; }
    bool EsSupervisor() const override { return false; }
    // Level 3 for a right not listed in Denegats and 0 for a listed one. With Denegats = {93800}
    // that single right is missing; with the set empty none is.
    int NivellDretUsuari(int d) const override { return Denegats.contains(d) ? 0 : 3; }
    // Stands in for the size-and-colour dialog. The answers go back through the options, which
    // come by reference, and the result is mrOk even when there are no answers.
    int MostraTallesColors(tZ72Opcions& o) override
    {
        // Copied before the answers are written, so that the test sees what the window asked and
        // not what it was told.
        OpcionsTallesColors = o;
        // Pair n is written under TCn and STn: {VINO, 3} and {PAN, 5} become TC0=VINO, ST0=3,
        // TC1=PAN, ST1=5.
        for (int n = 0; n < RespostaTallesColors.size(); ++n) {
            o.fPosaValorOpcio(QStringLiteral("TC%1").arg(n), RespostaTallesColors[n].first);
            o.fPosaValorOpcio(QStringLiteral("ST%1").arg(n), RespostaTallesColors[n].second);
        }
        return mrOk;
    }
    // Lets a conversion go on except at the step chosen in PasQueFalla. A test names one step to
    // see that what was done before it is undone.
    bool PotFerPasConversio(tKDPasConversio p) override { return p != PasQueFalla; }
    // Shows the paste preview without running it modally, so the call returns and the test can
    // read the dialog's grid afterwards. The outcome is AcceptaDialeg, not a button of the dialog.
    bool MostraDialegEnganxar(TZ72SgridPegarF* d) override
    {
        ++DialegsMostrats;
        d->show();
        QApplication::processEvents();
        // A picture is taken only when the test gave a path; the events run just before let the
        // dialog lay itself out and paint.
        if (!FotoDialeg.isEmpty())
            d->grab().save(FotoDialeg);
        return AcceptaDialeg;
    }
    QList<int> Missatges;
    QStringList Arguments, Errors;
    // Read again at each question about a right, so a test can refuse and then grant within the
    // same window.
    QSet<int> Denegats;
    tZ72Opcions OpcionsTallesColors;
    QList<std::pair<QString, QString>> RespostaTallesColors;
    // Cap means that no real step fails, the state a test must restore before expecting a
    // conversion to work.
    tKDPasConversio PasQueFalla = tKDPasConversio::Cap;
    int DialegsMostrats = 0;
    bool AcceptaDialeg = true;
    QString FotoDialeg;
};

// One window per test, built by the first call to ObreFinestra and driven as a user would: text in
// the header edits, cells of the grid, Return, and the buttons' click methods. The company it
// works on comes from EmpresaProva, once per engine.
class BotonsLiniaFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        // The separators are shared by the whole process. They must be a decimal comma and a point
        // for thousands before a figure such as "12,10" is typed; TearDown resets them.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base only leaves the base's SetUp. Without this
        // check the inserts below would run on a company that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Comes before the customers, which are inserted with C_NUM_VEN 0.
        CreaVenedorZero();
        // The figures the tests reckon with: VAT type 1 at 21 % (VINO and the concept article) and
        // type 2 at 10 % (PAN), with two decimals in prices, quantities and amounts.
        Executa(U("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21, I_IVA2=10, I_DEC_MON=2"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_P_COMPRA,A_EXISTEN) "
                  "VALUES ('VINO','VINO TINTO','01A',1,5,3,40)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('PAN','PAN','01A',2,1,40)"));
        // Code "0" is the concept article: the size-and-colour button refuses it, and the pasted
        // PORTES line uses it.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                  "VALUES ('0','CONCEPTO','00000',1,0,0)"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        // C_DTO_MAR3 = 7 is what the discount button must find when 3 is typed. Customer 26,
        // below, is the target of the pasted lines.
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,C_TARIFA,"
                  "C_CL_IVA,C_DTO_MAR3) VALUES (25,'BAR CENTRAL',0,'0100000',0,0,0,'1','A',7)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT,C_RIESGO,C_CRED_CON,C_TARIFA,"
                  "C_CL_IVA) VALUES (26,'CAFE NOU',0,'0100000',0,0,0,'1','A')"));
        // The context holds values of KDINI, so it has to read them again after the UPDATE above.
        context.RefrescaValorsTaulaINI();
        // SetUp runs for each test on each engine while the table of rights lives as long as the
        // process, so the rights are declared only the first time.
        if (!DretsAccesPrograma().EstaDeclarat(OperacioVendes))
            DefineixAccesKD(DretsAccesPrograma());
    }
    // Googletest calls this also after a skipped SetUp; f is then null and deleting it does
    // nothing.
    void TearDown() override
    {
        // The windows go before the base's TearDown, since they work on the company it provides.
        delete f;
        delete KDVECLVendes;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Only the first call in a test builds the window; later ones just change the document type. A
    // test can thus copy from an invoice and paste into a new delivery note in the same window.
    void ObreFinestra(tTipusDocument tipus)
    {
        if (!f) {
            f = detall::ConstrueixFinestra<FinestraBotons>(nullptr, OperacioVendes, tZ72Opcions());
            f->resize(1024, 768);
            f->show();
            QApplication::processEvents();
        }
        f->SeleccionaTipus(tipus);
        QApplication::processEvents();
    }
    // A new document of the party.
    void Nou(tTipusDocument tipus, const QString& client)
    {
        // The order is that of a user: type, party confirmed with Return, then an empty number
        // confirmed with Return, which starts a new document. Nothing is asserted here, so callers
        // check for etAlta themselves.
        ObreFinestra(tipus);
        f->Client->setFocus();
        f->Client->setText(client);
        QTest::keyClick(f->Client, Qt::Key_Return);
        QApplication::processEvents();
        f->Numero->setFocus();
        f->Numero->setText(QString());
        QTest::keyClick(f->Numero, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types a value into a cell through its editor, so that the window's own handling of the entry
    // runs. An ASSERT that fails here leaves only this helper; the test goes on with the failure
    // recorded.
    void Escriu(int slot, int fila, const QString& text)
    {
        // Slots name a column by its content. The position is asked for each time because the
        // columns can be rearranged, as the amount button does.
        const int col = f->ColumnaSlot(slot);
        // The row has to exist before the cursor can be put on it; typing into the row after the
        // last one adds it.
        if (fila >= f->Reixa->RowCount())
            f->Reixa->SetRowCount(fila + 1);
        f->Reixa->SetFocus();
        ASSERT_TRUE(f->Reixa->Posiciona(col, fila));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        f->Reixa->InplaceEdit()->setText(text);
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The cursor on a cell, its editor shown, the window at that position.
    void A(int slot, int fila, tPosicio posicio)
    {
        f->Reixa->SetFocus();
        ASSERT_TRUE(f->Reixa->Posiciona(f->ColumnaSlot(slot), fila));
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        // Set last, after the events of focus and editor have been handled, because the buttons
        // choose their action by this position.
        f->PosaPosicio(posicio);
    }
    QString Cella(int slot, int fila) { return f->Reixa->Cells(f->ColumnaSlot(slot), fila); }
    // Presses End from the code cell of the first row. For a new quotation with lines this stores
    // it, and the window goes from etAlta to etMostra.
    void FinDesDelCodi()
    {
        f->Reixa->AmagaEditor(true);
        f->Reixa->Posiciona(f->ColumnaSlot(kdcCodi), 0);
        f->PosaPosicio(epGridCodi);
        f->BotoFINClick();
        QApplication::processEvents();
    }
    // Writes an invoice straight into the tables: its line in KDLIN under C3 and its header in
    // KDFAC under C. The line is 2 x 5 = 10, with commission 1 and profit 4 (10 less 2 x 3 of
    // cost), three different figures so that the footer changes with the amount shown.
    void Factura(int numero, int part)
    {
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
                  "L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,"
                  "L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C3','A',:n,1,:p,0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',"
                  "' ',1,0,5,2,1,4,0,'X')"),
                {{U("n"), numero}, {U("p"), part}, {U("d"), QDate::currentDate()}});
        // Base 10 plus 21 % gives the total of 12.1, all of it still pending. F_STATUS 1 is an
        // invoice not yet posted; 0 is a posted one.
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,F_STATUS) VALUES "
                  "('C','A',:n,:d,:d,:p,'BAR',12.1,12.1,0,'0100000',0,0,0,10,1)"),
                {{U("n"), numero}, {U("d"), QDate::currentDate()}, {U("p"), part}});
    }
    // Loads the invoice without going through the keys and leaves the window at the footer, where
    // the invoice's own buttons act. Factura must have stored it first.
    void MostraFactura(int numero, int part)
    {
        ObreFinestra(eFactura);
        f->Client->setText(QString::number(part));
        f->Numero->setText(QString::number(numero));
        ASSERT_TRUE(f->CarregaDocument(U("C3"), QString::number(numero), 4, false, false, part, U("A")));
        ASSERT_EQ(f->Estat(), etMostra);
        f->PosaPosicio(epPeu);
    }
    // Saves a picture for a person to look at, in QUORVA_TEST_GRABS or, if that is not set, in the
    // test's own directory. No check depends on it.
    void Foto(QWidget* w, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(QStringLiteral("KDVECL_botons_%1.png").arg(nom)));
    }
    qint64 N(const QString& sql, const QVariantMap& p = {}) { return Valor(sql, p).toLongLong(); }

    FinestraBotons* f = nullptr;
};

// The mark is read both in the table and in FacturaComptabilitzada, since the two must agree after
// a refusal, a change and a failure.
TEST_P(BotonsLiniaFinestra, PostedMarkNeedsItsRightTogglesWithoutReloadAndKeepsTheMarkOnFailure)
{
    Factura(10, 25);
    MostraFactura(10, 25);
    const QString estat = U("SELECT F_STATUS FROM KDFAC WHERE F_CANAL='C' AND F_NUM_FAC=10");
    ASSERT_FALSE(f->FacturaComptabilitzada);
    // Without the right of its own, refused: nothing stored, nothing shown.
    f->Denegats = {93800};
    // The right is asked before anything is written: F_STATUS is still 1 and the only message is
    // the refusal.
    f->Boto2LinEClick();
    EXPECT_EQ(f->Missatges, QList<int>({93802}));
    EXPECT_EQ(N(estat), 1);
    EXPECT_FALSE(f->FacturaComptabilitzada);
    // Granted: 1 to 0 and back, the document not read again.
    f->Denegats.clear();
    // Emptied here because the check after the second press expects both changes to have been
    // silent.
    f->Missatges.clear();
    // This text exists only in the grid. If the button loaded the document again, the cell would
    // be back to VINO TINTO.
    f->Reixa->SetCells(f->ColumnaSlot(kdcDescripcio), 0, U("marca de prueba"));
    f->Boto2LinEClick();
    EXPECT_EQ(N(estat), 0);
    EXPECT_TRUE(f->FacturaComptabilitzada);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Cella(kdcDescripcio, 0), U("marca de prueba"));
    Foto(f, U("contabilizada"));
    f->Boto2LinEClick();
    EXPECT_EQ(N(estat), 1);
    EXPECT_FALSE(f->FacturaComptabilitzada);
    EXPECT_TRUE(f->Missatges.isEmpty());
    // The invoice gone meanwhile: the user is told and the mark stays as it was.
    Executa(U("DELETE FROM KDFAC WHERE F_NUM_FAC=10"));
    // With the header row deleted there is nothing to update. The window must not show as posted
    // an invoice it could not change.
    f->Boto2LinEClick();
    EXPECT_EQ(f->Missatges, QList<int>({93803}));
    EXPECT_FALSE(f->FacturaComptabilitzada);
}

// Three presses go through commission and profit and back to the amount. Column order, amount and
// total are noted before the first press, to be compared after the third.
TEST_P(BotonsLiniaFinestra, AmountColumnCyclesAndSwapsBackAndTheFooterChangesSize)
{
    Factura(10, 25);
    MostraFactura(10, 25);
    // A copy, not a reference: the presses change ConfCol.Posicio, and the places of the columns
    // before them are needed later.
    const auto orden = f->ConfCol.Posicio;
    const QString import = Cella(kdcImport, 0);
    const QString total = f->LPeuTotal->text();
    f->Boto2LinDClick();
    EXPECT_EQ(f->QuePinta, TKDVECL::pComisions);
    EXPECT_NE(f->LPeuTotal->text(), total);
    // The commission column may be absent from the layout, with a negative position; then only
    // QuePinta and the footer can be checked. When present, the amount column must have taken its
    // former place.
    if (f->ColumnaSlot(kdcComissio) >= 0) {
        EXPECT_EQ(f->ColumnaSlot(kdcImport), orden[size_t(kdcComissio)]);
    }
    f->Boto2LinDClick();
    EXPECT_EQ(f->QuePinta, TKDVECL::pBenefici);
    if (f->ColumnaSlot(kdcBenefici) >= 0) {
        EXPECT_EQ(f->ColumnaSlot(kdcImport), orden[size_t(kdcBenefici)]);
    }
    Foto(f, U("beneficio"));
    f->Boto2LinDClick();
    EXPECT_EQ(f->QuePinta, TKDVECL::pImport);
    EXPECT_EQ(f->LPeuTotal->text(), total);
    // The whole order is compared, not just the amount's place, so a column left behind by one of
    // the swaps would show.
    EXPECT_EQ(f->ConfCol.Posicio, orden);
    EXPECT_EQ(Cella(kdcImport, 0), import);
    // C at the footer of an invoice opens the document's rates.
    bool tipus = false;
    // Must exist before the click: the dialog is modal, and the click would not return unless
    // something closed it. The flag proves that the dialog did open.
    EnObrir<TKDVECL3> pas([&](TKDVECL3* d) {
        tipus = true;
        d->reject();
    });
    f->Boto2LinCClick();
    EXPECT_TRUE(tipus);
}

// One delivery note is carried through the whole test, so the order matters: later steps count on
// the quantity of 2 and on the rows left by earlier ones.
TEST_P(BotonsLiniaFinestra, LineButtonsOnTheCellsOfANewDeliveryNote)
{
    Nou(eAlbara, U("25"));
    ASSERT_EQ(f->Estat(), etAlta);
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("2"));
    // B on the discount: 3 is the customer's third discount, 12 stays 12.
    struct Cas {
        const char* tecleja;
        double esperat;
    };
    // 3 is taken as the number of a discount and gives customer 25's C_DTO_MAR3, 7; 12 names no
    // numbered discount and is kept as the percentage itself.
    for (const Cas& c : {Cas{"3", 7}, Cas{"12", 12}}) {
        A(kdcDto, 0, epGridDte);
        ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
        // Left in the editor without Return, so the button has to take the value from there and
        // not from the cell.
        f->Reixa->InplaceEdit()->setText(U(c.tecleja));
        f->Boto2LinBClick();
        EXPECT_EQ(TextAMoneda(Cella(kdcDto, 0)), Money::fromDouble(c.esperat)) << c.tecleja;
        // The button also ends the entry: the cursor moves on to the quantity.
        EXPECT_EQ(f->SlotColumna(f->Reixa->Col()), kdcQuantitat);
    }
    // D four times on the description: underline, bold, both, plain.
    QStringList vist;
    for (int i = 0; i < 4; ++i) {
        A(kdcDescripcio, 0, epGridDescripcio);
        f->Boto2LinDClick();
        vist << Cella(kdcAtributs, 0).trimmed();
    }
    // The fourth press is back at plain, so the cycle is closed and the line is left without an
    // attribute for the steps that follow.
    EXPECT_EQ(vist, QStringList({U("S"), U("N"), U("X"), U("")}));
    // C on the price takes the VAT out at 21 %.
    Escriu(kdcDto, 0, U("0"));
    // 12,10 / 1,21 = 10,00. With the discount back at 0 after the 12 typed above, the amount is 2
    // x 10 = 20.
    Escriu(kdcPreu, 0, U("12,10"));
    A(kdcPreu, 0, epGridPreu);
    f->Boto2LinCClick();
    EXPECT_EQ(TextAMoneda(Cella(kdcPreu, 0)), Money::fromInteger(10));
    EXPECT_EQ(TextAMoneda(Cella(kdcImport, 0)), Money::fromInteger(20));
    // D on the quantity of a concept line is refused; on an article it opens the grid and each
    // answer lands in a row of its own, the first where the button was pressed.
    Escriu(kdcCodi, 1, U("0"));
    A(kdcQuantitat, 1, epGridQuantitat);
    f->Missatges.clear();
    f->Boto2LinDClick();
    EXPECT_EQ(f->Missatges, QList<int>({33097}));
    f->RespostaTallesColors = {{U("VINO"), U("3")}, {U("PAN"), U("5")}};
    A(kdcQuantitat, 0, epGridQuantitat);
    f->Boto2LinDClick();
    // The request must carry the article of the row where the button was pressed, besides the
    // operation and the document type.
    EXPECT_EQ(f->OpcionsTallesColors.fBuscaValorOpcio(U("Codigo_Articulo")).toString(), U("VINO"));
    EXPECT_EQ(f->OpcionsTallesColors.fBuscaValorOpcio(U("Operacion")).toInt(), 2);
    EXPECT_EQ(f->OpcionsTallesColors.fBuscaValorOpcio(U("TipoDocumento")).toInt(), 3);
    EXPECT_EQ(Cella(kdcCodi, 0), U("VINO"));
    EXPECT_EQ(TextAMoneda(Cella(kdcQuantitat, 0)), Money::fromInteger(3));
    EXPECT_EQ(Cella(kdcCodi, 1), U("PAN"));
    EXPECT_EQ(TextAMoneda(Cella(kdcQuantitat, 1)), Money::fromInteger(5));
    // The answers take row 0 and a new row 1, followed by an empty row, so the concept line that
    // was in row 1 is now in row 3.
    EXPECT_TRUE(Cella(kdcCodi, 2).trimmed().isEmpty());
    EXPECT_EQ(Cella(kdcCodi, 3), U("0"));
    Foto(f, U("tallas_colores"));
}

// Party 0 is the occasional one, whose data lives only in the document's header. The conversion is
// tried first with a failing step and then for real on the same quotation.
TEST_P(BotonsLiniaFinestra, AnOccasionalPartyOfAQuotationBecomesACustomerOrKeepsItsParty)
{
    Nou(ePressupost, U("0"));
    ASSERT_EQ(f->Estat(), etAlta);
    f->Empresa->setText(U("CASA PEPE"));
    f->Domicilio->setText(U("MAYOR 1"));
    f->Localidad->setText(U("SORIA"));
    f->NIF->setText(U("12345678Z"));
    Escriu(kdcCodi, 0, U("VINO"));
    Escriu(kdcQuantitat, 0, U("2"));
    FinDesDelCodi();
    ASSERT_EQ(f->Estat(), etMostra) << f->Missatges.size();
    // Kept to check at the end that changing the party does not renumber the quotation.
    const QString numero = f->Numero->text();
    const QString clients = U("SELECT COUNT(*) FROM KDCLI");
    const qint64 abans = N(clients);
    // No number free: the user is told, no customer, the quotation still the occasional party's.
    f->PasQueFalla = tKDPasConversio::NumeroClient;
    f->PosaPosicio(epPeu);
    f->Missatges.clear();
    // Makes sure that button A means creating the customer in this state; otherwise the click
    // below would be testing some other action.
    ASSERT_EQ(kdvecl::AccioBoto2Lin('A', f->ContextAccio()), kdvecl::tKDAccio2Lin::CreaClient)
        << f->Client->text().toStdString() << " " << f->CadenaBotonsActual.toStdString();
    // The bar offers it: "Crear cliente".
    EXPECT_TRUE(f->Boto2LinA->isEnabled());
    EXPECT_EQ(DonaTag(f->Boto2LinA), 39688);
    f->Boto2LinAClick();
    // 39708 comes first in both kinds of conversion. The failure that follows is 93804 when no
    // number is free for an occasional party, and 39707 for a pre-customer.
    EXPECT_EQ(f->Missatges, QList<int>({39708, 93804}));
    EXPECT_EQ(N(clients), abans);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_NUM_CLI=0 AND L_CODIGO='VINO'")), 1);
    EXPECT_EQ(f->Client->text().trimmed(), U("0"));
    // Then it works: the new customer holds the header's data and the quotation.
    f->PasQueFalla = tKDPasConversio::Cap;
    f->Missatges.clear();
    // Put back at the footer before the second press, where button A offers the conversion.
    f->PosaPosicio(epPeu);
    f->Boto2LinAClick();
    QApplication::processEvents();
    ASSERT_EQ(N(clients), abans + 1);
    // MAX over no rows is null and reads as 0, so the next check also catches a customer stored
    // without the name of the header.
    const int client = int(N(U("SELECT MAX(C_NUMERO) FROM KDCLI WHERE C_EMPRESA='CASA PEPE'")));
    ASSERT_GT(client, 0);
    EXPECT_EQ(Valor(U("SELECT C_NIF FROM KDCLI WHERE C_NUMERO=:n"), {{U("n"), client}}).toString().trimmed(),
              U("12345678Z"));
    EXPECT_EQ(f->Client->text().trimmed(), QString::number(client));
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_CODIGO='VINO' AND L_NUM_CLI=:n"), {{U("n"), client}}), 1)
        << f->Missatges.size() << " " << f->Errors.join(U("|")).toStdString();
    // With the count above this shows that the line was moved to the new customer and not copied.
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_NUM_CLI=0 AND L_CODIGO='VINO'")), 0);
    EXPECT_EQ(f->Numero->text(), numero);
    Foto(f, U("presupuesto_cliente"));
}

// The same quotation goes through all the failing steps in turn, so anything a failed run left
// behind would also upset the next one. Only then is the conversion allowed to finish.
TEST_P(BotonsLiniaFinestra, APreCustomerConversionFailingAtAnyStepLeavesEverythingAsItWas)
{
    Executa(U("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=1000, I_IMAGENES=''"));
    Executa(U("INSERT INTO KDPCL (C_NUMERO,C_EMPRESA,C_NIF,C_NUM_VEN) VALUES (1000,'PROSPECTO SL','B12345678',0)"));
    // The settings for pre-customers were changed after SetUp had filled the context, so they are
    // read again.
    context.RefrescaValorsTaulaINI();
    // The party is in L_NUM_PCL and L_NUM_CLI is not given; this is what makes it a pre-customer's
    // quotation.
    Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_PCL,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
              "L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,"
              "L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C0','A',5,1,1000,0,0,'0100000',0,:d,:d,'VINO','VINO TINTO',"
              "' ',1,0,5,2,0,0,0,'X')"),
            {{U("d"), QDate::currentDate()}});
    ObreFinestra(ePressupost);
    f->Client->setText(U("1000"));
    f->Numero->setText(U("5"));
    // The fifth argument is true for a pre-customer, where MostraFactura passes false for a
    // customer.
    ASSERT_TRUE(f->CarregaDocument(U("C0"), U("5"), 4, false, true, 1000, U("A")));
    const QString clients = U("SELECT COUNT(*) FROM KDCLI");
    const qint64 abans = N(clients);
    for (tKDPasConversio pas : {tKDPasConversio::NumeroClient, tKDPasConversio::CopiaCamps, tKDPasConversio::Traspas,
                                tKDPasConversio::Telefons, tKDPasConversio::Esborrat, tKDPasConversio::Transaccio}) {
        f->PasQueFalla = pas;
        f->Missatges.clear();
        f->PosaPosicio(epPeu);
        f->Boto2LinAClick();
        EXPECT_EQ(f->Missatges, QList<int>({39708, 39707})) << int(pas);
        EXPECT_EQ(N(clients), abans) << int(pas);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDPCL WHERE C_NUMERO=1000")), 1) << int(pas);
        EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_PCL=1000")), 1) << int(pas);
        EXPECT_EQ(f->Client->text().trimmed(), U("1000"));
        // A transaction left open would hide the undone work from this check and swallow the next
        // run's.
        EXPECT_FALSE(Empresa().InTransaction());
    }
    f->PasQueFalla = tKDPasConversio::Cap;
    f->Missatges.clear();
    f->PosaPosicio(epPeu);
    f->Boto2LinAClick();
    QApplication::processEvents();
    EXPECT_EQ(N(clients), abans + 1);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDPCL WHERE C_NUMERO=1000")), 0);
    const int client = f->Client->text().trimmed().toInt();
    EXPECT_GT(client, 0);
    // I_NPRECLI is 1000, so the new customer needs a number of its own below it instead of keeping
    // the pre-customer's.
    EXPECT_LT(client, 1000);
    EXPECT_EQ(N(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_CODIGO='VINO' AND L_NUM_CLI=:n"), {{U("n"), client}}), 1)
        << f->Errors.join(U("|")).toStdString();
}

// One copy feeds the whole test: pasted as it is, then changed to hold a refused line with the
// preview cancelled and accepted, and last replaced by bytes that are no lines at all.
TEST_P(BotonsLiniaFinestra, LinesCopiedFromAnInvoicePasteIntoANewDeliveryNote)
{
    Factura(10, 25);
    // A concept line with the key of "0" and a line of an article the target will not have.
    Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,"
              "L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,"
              "L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C3','A',10,2,25,0,0,'0100000',0,:d,:d,'0','PORTES',"
              "'N',1,0,3,1,0,0,0,'X')"),
            {{U("d"), QDate::currentDate()}});
    MostraFactura(10, 25);
    ASSERT_GE(f->Reixa->RowCount(), 2);
    // The same button copies and pastes according to the position: at the footer of a shown
    // invoice it copies the lines, on the code cell of a new document it pastes them.
    f->BotoINSClick();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    const QString mime = tZ72Clipboard::TipusMime(U("KDVECL Ver004"));
    ASSERT_TRUE(m && m->hasFormat(mime));
    const auto copiades = kdvecl::LlegeixLinies(kdvecl::tKDFormatLinies::KDVECL, m->data(mime));
    ASSERT_TRUE(copiades);
    ASSERT_EQ(copiades->size(), 2);
    // The concept line carries a key in its VAT column instead of the stored type 1, so that the
    // receiving company can put its own type there.
    EXPECT_EQ(copiades->at(1).Valor(U("ColIVA")), U("IVA_DIC"));
    EXPECT_EQ(copiades->at(1).Valor(U("AtributFontDescripcio")).trimmed(), U("N"));

    // Into a new delivery note of another customer: all valid, no preview.
    f->BotoINTClick();
    Nou(eAlbara, U("26"));
    ASSERT_EQ(f->Estat(), etAlta);
    A(kdcCodi, 0, epGridCodi);
    ASSERT_TRUE(f->Reixa->MostrantInplaceEdit());
    f->BotoINSClick();
    EXPECT_EQ(f->DialegsMostrats, 0);
    EXPECT_EQ(Cella(kdcCodi, 0), U("VINO"));
    EXPECT_EQ(Cella(kdcCodi, 1), U("0"));
    EXPECT_EQ(Cella(kdcDescripcio, 1), U("PORTES"));
    // Amounts by this document's rules: 2 x 5.
    EXPECT_EQ(TextAMoneda(Cella(kdcImport, 0)), Money::fromInteger(10));
    // The key is resolved on pasting: the cell holds the VAT type this company gives to article
    // "0".
    EXPECT_EQ(f->Reixa->Cells(f->ColumnaSlot(kdcTipusIva), 1).trimmed(), f->DonaIvaArticle(U("0")).trimmed());
    // Pasted lines are only in the grid, so the document must be marked as having something to
    // store.
    EXPECT_TRUE(f->HaDeGravar);
    Foto(f, U("pegado"));

    // A payload with an article this company lacks: the preview marks it "N"; cancelled, nothing.
    kdvecl::tKDLiniaPortaretalls l1 = copiades->at(0), l2 = copiades->at(0);
    // The first line stays good and the second names an unknown article; one of each shows that
    // the refusal goes line by line.
    l2.PosaValor(U("ColCodi"), U("NOEXISTE"));
    l2.PosaValor(U("ColImport"), U("999999"));
    auto* dades = new QMimeData;
    dades->setData(mime, kdvecl::EscriuLiniesKDVECL({l1, l2}));
    // The clipboard takes ownership of the data, which is why it is allocated and not deleted
    // here.
    QGuiApplication::clipboard()->setMimeData(dades);
    // Rows of the grid before the paste: unchanged after cancelling, one more after accepting,
    // since only one of the two lines is good.
    const int files = f->Reixa->RowCount();
    f->AcceptaDialeg = false;
    f->FotoDialeg = QDir(qEnvironmentVariable("QUORVA_TEST_GRABS", root.path())).filePath(U("KDVECL_botons_pegar.png"));
    A(kdcCodi, files - 1, epGridCodi);
    f->BotoINSClick();
    EXPECT_EQ(f->DialegsMostrats, 1);
    ASSERT_TRUE(f->DialegEnganxar);
    tZ72StringGrid* g = f->DialegEnganxar->ReixaPegar;
    // The preview has the window's columns in the same places plus the mark at the end, so
    // ColumnaSlot serves for both grids.
    const int marca = g->ColCount() - 1;
    // Shown, the preview carries the window's title and its columns' titles, the mark's last.
    EXPECT_EQ(f->DialegEnganxar->windowTitle(), f->windowTitle());
    EXPECT_FALSE(f->windowTitle().isEmpty());
    EXPECT_EQ(g->ColTitles(marca), U("OK"));
    EXPECT_FALSE(g->ColTitles(f->ColumnaSlot(kdcCodi)).isEmpty());
    EXPECT_EQ(g->ColTitles(f->ColumnaSlot(kdcCodi)), f->Reixa->ColTitles(f->ColumnaSlot(kdcCodi)));
    EXPECT_EQ(g->Cells(marca, 0), U("S"));
    EXPECT_EQ(g->Cells(marca, 1), U("N"));
    EXPECT_EQ(f->Reixa->RowCount(), files);
    // Accepted: only the good line goes in, its amount computed here.
    f->AcceptaDialeg = true;
    A(kdcCodi, files - 1, epGridCodi);
    f->BotoINSClick();
    EXPECT_EQ(f->Reixa->RowCount(), files + 1);
    for (int r = 0; r < f->Reixa->RowCount(); ++r)
        EXPECT_NE(Cella(kdcCodi, r), U("NOEXISTE"));

    // A hostile payload: the message, nothing inserted.
    auto* mala = new QMimeData;
    // The length is given because the bytes include a zero, at which a plain C string would end: 4
    // + 2 + 7 = 13.
    mala->setData(mime, QByteArray("Z72C\x00\x01garbage", 13));
    QGuiApplication::clipboard()->setMimeData(mala);
    f->Missatges.clear();
    A(kdcCodi, f->Reixa->RowCount() - 1, epGridCodi);
    f->BotoINSClick();
    EXPECT_EQ(f->Missatges, QList<int>({93805}));
    EXPECT_EQ(f->Reixa->RowCount(), files + 1);
}

// Has two halves: outside xcb it only launches itself again and judges the child's result, and on
// xcb it does the real work. The child must therefore come up on xcb, or it would take the first
// half again.
TEST_P(BotonsLiniaFinestra, LinesTravelBetweenProcessesThroughTheSystemClipboard)
{
    // The offscreen platform keeps its clipboard to itself: the test runs again in a child process
    // on an X server of its own (Xvfb), with xclip as the other process.
    if (QGuiApplication::platformName() != u"xcb") {
        testsupport::ServidorX x;
        const bool xclip = !QStandardPaths::findExecutable(U("xclip")).isEmpty();
        // xclip is looked for first, so no X server is started when the test could not run anyway.
        if (!xclip || !x.Arrenca()) {
            // A missing tool may be skipped on a workstation, but under CI it fails, so that the
            // test cannot go unrun unnoticed.
            if (testsupport::UnderCI())
                FAIL() << "Xvfb and xclip are needed (scripts/packages.txt)";
            GTEST_SKIP() << "Xvfb or xclip is not installed";
        }
        // The child uses the server held by x, which has to stay alive until the child has ended.
        testsupport::ProcesFill fill(testsupport::ProcesFill::TestActual{}, x.Entorn());
        ASSERT_TRUE(fill.EsperaFi(180000)) << fill.Sortida().toStdString();
        // Checked apart from the code, to tell a crash from a test that failed.
        EXPECT_EQ(fill.Estat(), QProcess::NormalExit) << fill.Sortida().toStdString();
        EXPECT_EQ(fill.Codi(), 0) << fill.Sortida().toStdString();
        // A child that ran nothing would also end with 0.
        EXPECT_TRUE(fill.Sortida().contains(U("[  PASSED  ] 1 test"))) << fill.Sortida().toStdString();
        return;
    }
    const QString mime = tZ72Clipboard::TipusMime(U("KDVECL Ver004"));
    Factura(10, 25);
    MostraFactura(10, 25);
    f->BotoINSClick();
    // Another process reads what the window copied.
    QProcess lector;
    lector.start(U("xclip"), {U("-o"), U("-selection"), U("clipboard"), U("-t"), mime});
    ASSERT_TRUE(lector.waitForStarted(5000));
    // The wait has to keep events running: xclip gets the data from this very process, and a
    // blocking waitForFinished would leave its request unanswered.
    ASSERT_TRUE(testsupport::Espera([&lector] { return lector.state() == QProcess::NotRunning; }, 5000))
        << "the reader did not end";
    const auto llegides = kdvecl::LlegeixLinies(kdvecl::tKDFormatLinies::KDVECL, lector.readAllStandardOutput());
    ASSERT_TRUE(llegides);
    ASSERT_EQ(llegides->size(), 1);
    EXPECT_EQ(llegides->at(0).Valor(U("ColCodi")), U("VINO"));
    // Another process owns lines of bread; the window pastes them into a new delivery note.
    kdvecl::tKDLiniaPortaretalls pa = llegides->at(0);
    pa.PosaValor(U("ColCodi"), U("PAN"));
    pa.PosaValor(U("ColDescripcio"), U("PAN"));
    // Price 5 and quantity 2 still come from the copied line; only the amount is made wrong, to
    // show that it is not believed.
    pa.PosaValor(U("ColImport"), U("999,00"));
    QTemporaryFile fitxer;
    ASSERT_TRUE(fitxer.open());
    fitxer.write(kdvecl::EscriuLiniesKDVECL({pa}));
    // xclip opens the file by its name, so the bytes must have left this process's buffer before
    // it starts.
    fitxer.flush();
    // In the foreground (-quiet): this test owns the process and ends it.
    QProcess servidor;
    servidor.start(U("xclip"), {U("-i"), U("-quiet"), U("-selection"), U("clipboard"), U("-t"), mime, fitxer.fileName()});
    ASSERT_TRUE(servidor.waitForStarted(5000));
    // Until the other process owns the selection, a paste would read back the window's own copy,
    // with VINO instead of PAN.
    ASSERT_TRUE(testsupport::Espera([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5000))
        << "the other process did not take the clipboard";
    f->BotoINTClick();
    Nou(eAlbara, U("26"));
    ASSERT_EQ(f->Estat(), etAlta);
    A(kdcCodi, 0, epGridCodi);
    f->BotoINSClick();
    EXPECT_EQ(Cella(kdcCodi, 0), U("PAN"));
    // 2 x 5,00 as this document computes it, not the amount the other process wrote.
    EXPECT_EQ(TextAMoneda(Cella(kdcImport, 0)), Money::fromInteger(10));
    // Not ended before the paste, because an X selection is served by its owner on request. If a
    // check returns earlier, the destructor of QProcess ends it.
    servidor.kill();
    servidor.waitForFinished(5000);
}

// The TEST_P bodies above are only patterns; this instantiates them for the engines.
EMPRESA_PROVA_MOTORS(BotonsLiniaFinestra);

}  // namespace
