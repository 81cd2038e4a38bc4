// The shipments window on every engine: a new day filled from a delivery note and from
// recipients, the cell checks, the save (a row with only a note number left out, a missing
// recipient created only with consent), the sums by route, the copy and paste of lines, and the
// shipments report to PDF with its carriage and carrier words. The clipboard reader is also
// fed hostile data.
#include "ComprovacioFormats.h"
#include "EmpresaProva.h"
#include "KD.Llistes.Enviaments.h"
#include "KD.Operacions.Enviaments.h"
#include "KD.Operacions.Enviaments_B.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Answers in the user's place, so a test never waits on a dialog, and keeps a record of what was
// asked. Deleting the day and pasting are always agreed to; creating recipients depends on Crear.
class FinestraProva : public TKDLNMF {
public:
    using TKDLNMF::TKDLNMF;
    bool ConfirmaCrearDestinataris(const QList<qint64>& n) override
    {
        // Appends the numbers themselves, so successive questions run together into one flat list
        // in the order asked.
        Demanats << n;
        return Crear;
    }
    bool ConfirmaEsborrarDia() override { return true; }
    // Keeps the message number and drops the text, so the tests do not depend on wording.
    void Avisa(int id, const QString&) override { Avisos << id; }
    bool ConfirmaEnganxar(const QList<QStringList>&) override
    {
        ++DialegsEnganxar;
        return true;
    }
    void ObreCercaDestinatari() override { ++Cerques; }
    QList<qint64> Demanats;
    QList<int> Avisos;
    // Consent is refused until a test grants it.
    bool Crear = false;
    int DialegsEnganxar = 0, Cerques = 0;
};

// Gives each test a fresh window over a small set of data: an agent with route 10, a customer
// without a route, one with its own, a supplier and one delivery note. The window opens blank, on
// the working date of that note.
class FinestraEnviaments : public EmpresaProva {
protected:
    const QDate dia{2026, 3, 2};
    void SetUp() override
    {
        // The tests type amounts with a decimal comma, as in "12,5", so the separators are fixed
        // before anything is formatted or read.
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it has
        // to be tested here. Leaving now keeps f null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','Cafe',0)");
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_RUTA_ENV) VALUES (3,'CON RUTA',1,10)");
        // Route NULL and carriage '' leave this customer with nothing of its own, so the values a
        // row gets must come from elsewhere: route 10 from agent 3, carriage from the default "D".
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_DOMICIL,C_LOCALID,"
                "C_TELEFONO,C_RUTA_ENV,C_PORTES) VALUES (1,'Bar Uno',1,1,'A',3,'Mayor 1','Ciudad','600',NULL,'')");
        // Same agent, but with its own route 2 and carriage 'P', which must win over the agent's
        // 10 and the default.
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_DOMICIL,C_LOCALID,"
                "C_TELEFONO,C_RUTA_ENV,C_PORTES) VALUES (2,'Bar Dos',1,1,'A',3,'Plaza 2','Villa','700',2,'P')");
        // Stored as 25 but typed in the grid as -25: the sign tells suppliers from customers,
        // whose numbers could otherwise coincide.
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_DOMICIL,P_LOCALID,P_TELEFON) VALUES (25,'Proveedor','Poligono',"
                "'Lejos','900')");
        // The document number, 10, differs from the note number, 45, so typing 45 finds this line
        // by L_NUM_ALB and not by L_NUM_DOC.
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,L_NUM_CLI,"
                "L_NUM_VEN,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) VALUES "
                "('C2','A',10,45,1,:f,0,'CAFE',1,3,1,1,0,0,0,1,0,0)",
                {{"f", dia}});
        context.SetDataUsuari(QDateTime(dia, QTime(0, 0)));
        // Built after the rows and the working date are in place, then shown and its events
        // processed before the tables are opened and the form is blanked.
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, 0, tZ72Opcions());
        f->resize(1024, 600);
        f->show();
        QApplication::processEvents();
        f->ObraTaules();
        f->PosaTotEnBlanc();
    }
    void TearDown() override
    {
        // Null when SetUp left early. Otherwise the tables are closed before the window goes, and
        // both before the base class takes down the database.
        if (f) {
            f->TancaTaules();
            delete f;
        }
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // Types a cell and leaves it: the window's check, then the value as it stands.
    bool Escriu(int col, int row, const char* text)
    {
        QString v = U(text);
        // The check hands its correction back through v, so the cell is written twice: once for
        // the check to find the typed text, and again with the result. Typing "x" as carriage
        // leaves v empty, "p" becomes "P", and "0" packages becomes "1".
        f->Reixa->SetCells(col, row, v);
        const bool ok = f->ReixaValidaCell(col, row, v, true);
        f->Reixa->SetCells(col, row, v);
        // Set by hand, because text written from code is not typing by the user.
        f->Reixa->UsuariHaModificat = true;
        return ok;
    }
    QString Cel(int col, int row) { return f->Reixa->Cells(col, row).trimmed(); }
    // Enters the date as the user would; a day with nothing stored must open as a new one. It
    // returns void because ASSERT_EQ cannot be used in a function that returns a value.
    void NouDia()
    {
        f->Codi->SetTextSenseFormat(dia.toString(U("dd/MM/yy")));
        f->EntraData();
        ASSERT_EQ(f->Estat(), etAlta);
    }
    FinestraProva* f = nullptr;
};

TEST_P(FinestraEnviaments, ANewDayIsFilledCheckedSavedAndSummedByRoute)
{
    NouDia();
    // Row 0 takes the delivery note, row 1 the supplier, row 2 customer 2, and row 3 the entries
    // that must not be stored.
    f->Reixa->SetRowCount(4);
    // A delivery note fills the row from its customer: the agent's route, carriage "D", one package.
    EXPECT_TRUE(Escriu(tKDLNMF_B::cAlbara, 0, "45"));
    EXPECT_EQ(Cel(tKDLNMF_B::cDestinatari, 0), U("1"));
    EXPECT_EQ(Cel(tKDLNMF_B::cEmpresa, 0), U("Bar Uno"));
    EXPECT_EQ(Cel(tKDLNMF_B::cLocalitat, 0), U("Ciudad"));
    EXPECT_EQ(Cel(tKDLNMF_B::cRuta, 0), U("10"));
    EXPECT_EQ(Cel(tKDLNMF_B::cPortes, 0), U("D"));
    EXPECT_EQ(Cel(tKDLNMF_B::cPaquets, 0), U("1"));
    EXPECT_TRUE(Escriu(tKDLNMF_B::cImport, 0, "12,5"));
    // A supplier recipient: route 0 and carriage "D", packages as typed.
    EXPECT_TRUE(Escriu(tKDLNMF_B::cDestinatari, 1, "-25"));
    EXPECT_EQ(Cel(tKDLNMF_B::cEmpresa, 1), U("Proveedor"));
    EXPECT_EQ(Cel(tKDLNMF_B::cRuta, 1), U("0"));
    // A route no other row has, so the queries on E_RUTA=5 below find exactly the supplier's line.
    Escriu(tKDLNMF_B::cRuta, 1, "5");
    EXPECT_TRUE(Escriu(tKDLNMF_B::cPaquets, 1, "3"));
    EXPECT_TRUE(Escriu(tKDLNMF_B::cDestinatari, 2, "2"));
    EXPECT_EQ(Cel(tKDLNMF_B::cPortes, 2), U("P"));
    // Cell checks: a wrong carriage is emptied and warned, wrong packages become 1, an unknown
    // recipient keeps the cell and opens the search.
    EXPECT_FALSE(Escriu(tKDLNMF_B::cPortes, 2, "x"));
    EXPECT_EQ(Cel(tKDLNMF_B::cPortes, 2), QString());
    // The whole list is compared, so this also shows that none of the earlier valid entries raised
    // a warning.
    EXPECT_EQ(f->Avisos, (QList<int>{40521}));
    EXPECT_TRUE(Escriu(tKDLNMF_B::cPortes, 2, "p"));
    EXPECT_EQ(Cel(tKDLNMF_B::cPortes, 2), U("P"));
    for (const char* paquets : {"0", "1000"}) {
        EXPECT_FALSE(Escriu(tKDLNMF_B::cPaquets, 2, paquets));
        EXPECT_EQ(Cel(tKDLNMF_B::cPaquets, 2), U("1"));
    }
    // Supplier 25 exists but 26 does not, so the check fails and the search opens once.
    EXPECT_FALSE(Escriu(tKDLNMF_B::cDestinatari, 3, "-26"));
    EXPECT_EQ(f->Cerques, 1);
    // Written straight to the cell, past the check, so the search count stays at 1 and the row is
    // left without a recipient.
    f->Reixa->SetCells(tKDLNMF_B::cDestinatari, 3, QString());
    // The current row holds only a delivery-note number: it is not saved.
    f->Reixa->SetCells(tKDLNMF_B::cAlbara, 3, U("77"));
    // The cursor stands on the row to be left out, so the save has to skip it even as the current
    // row.
    f->Reixa->SetRow(3);
    f->BotoFINClick();
    ASSERT_EQ(f->fTipusError, bdErr_No) << f->BackEnd()->MissatgeErrorGrava.toStdString();
    // Four rows in the grid, three stored: row 3 has a note number and nothing else.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV WHERE E_FECHA=:f", {{"f", dia}}).toInt(), 3);
    // The sign is gone in the table: -25 is stored as 25 in E_NUM_PRO, with E_NUM_CLI left NULL.
    EXPECT_EQ(Valor("SELECT E_NUM_PRO FROM KDLNV WHERE E_RUTA=5").toInt(), 25);
    EXPECT_TRUE(Valor("SELECT E_NUM_CLI FROM KDLNV WHERE E_RUTA=5").isNull());
    EXPECT_EQ(Valor("SELECT E_NUM_CLI FROM KDLNV WHERE E_NUMALB=45").toInt(), 1);
    // Loaded again: the supplier shows as -25, the sums by route come in route order.
    f->PosaTotEnBlanc();
    // Back to the empty state before the date is entered again, so the same call now finds stored
    // lines and shows them instead of starting a new day.
    f->SetEstat(etBuit);
    f->Codi->SetTextSenseFormat(dia.toString(U("dd/MM/yy")));
    f->EntraData();
    ASSERT_EQ(f->Estat(), etMostra);
    ASSERT_EQ(f->Reixa->RowCount(), 3);
    // Gathered from all the rows because the test does not rely on which row the supplier comes
    // back in.
    QStringList destinataris;
    for (int r = 0; r < 3; ++r)
        destinataris << Cel(tKDLNMF_B::cDestinatari, r);
    EXPECT_TRUE(destinataris.contains(U("-25"))) << destinataris.join(u',').toStdString();
    // 1 package from the note, 3 typed for the supplier and 1 put in place of the refused values
    // for customer 2.
    EXPECT_EQ(f->TSumaP->text().trimmed(), U("5"));
    // Compared as amounts, so "12,50" and "12,5" count as equal.
    EXPECT_EQ(TextAMoneda(f->TSumaI->text().trimmed()), TextAMoneda(U("12,5")));
    ASSERT_EQ(f->SumesRutes->rowCount(), 3);
    // The routes were entered as 10, 5 and 2. The leading space pads the short numbers to two
    // places, and the order is numeric: plain text would put "10" before "2".
    EXPECT_EQ(f->SumesRutes->item(0, 0)->text().left(2), U(" 2"));
    EXPECT_EQ(f->SumesRutes->item(1, 0)->text().left(2), U(" 5"));
    EXPECT_EQ(f->SumesRutes->item(2, 0)->text().left(2), U("10"));
    EXPECT_EQ(f->SumesRutes->item(1, 2)->text(), U("3"));
    // Switches the footer between its tall form, 106 pixels, and its low one, 25; the second call
    // must undo the first.
    f->CommutaPeu();
    EXPECT_TRUE(f->fMostrantPeuGran);
    EXPECT_EQ(f->PeuReixa->height(), 106);
    f->CommutaPeu();
    EXPECT_EQ(f->PeuReixa->height(), 25);
}

TEST_P(FinestraEnviaments, AMissingRecipientIsCreatedOnlyWithConsentAndPastedLinesAreChecked)
{
    NouDia();
    f->Reixa->SetRowCount(2);
    // Set directly rather than through Escriu: the cell check would turn down an unknown
    // recipient, and here the save itself has to discover it.
    f->Reixa->SetCells(tKDLNMF_B::cDestinatari, 0, U("777"));
    f->Reixa->SetCells(tKDLNMF_B::cEmpresa, 0, U("Nuevo"));
    f->Reixa->SetCells(tKDLNMF_B::cRuta, 0, U("1"));
    f->Reixa->SetCells(tKDLNMF_B::cDestinatari, 1, U("-31"));
    f->Reixa->SetCells(tKDLNMF_B::cRuta, 1, U("1"));
    f->Reixa->UsuariHaModificat = true;
    f->Reixa->SetRow(0);
    f->Crear = false;
    f->BotoFINClick();
    // Both missing recipients come in one question, in row order, the supplier still with its
    // sign.
    EXPECT_EQ(f->Demanats, (QList<qint64>{777, -31}));
    // Refusing stops the whole save: no line is stored and no customer is created.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV").toInt(), 0);
    EXPECT_TRUE(Valor("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=777").isNull());
    // The rows are not typed again: the refused save must have left them in the grid, ready for a
    // second try.
    f->Crear = true;
    f->BotoFINClick();
    ASSERT_EQ(f->fTipusError, bdErr_No) << f->BackEnd()->MissatgeErrorGrava.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV").toInt(), 2);
    EXPECT_EQ(Valor("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=777").toInt(), 777);
    EXPECT_EQ(Valor("SELECT P_NUMERO FROM KDPRO WHERE P_NUMERO=31").toInt(), 31);

    // Copy the day and paste it into another one: every recipient exists, so no dialog.
    f->SetPosicio(poMRBotons);
    f->CopiaLinies();
    ASSERT_TRUE(tZ72Clipboard::ClipboardTeFormat(FormatPortapapersEnviaments));
    f->PosaTotEnBlanc();
    f->SetEstat(etBuit);
    f->Codi->SetTextSenseFormat(dia.addDays(1).toString(U("dd/MM/yy")));
    f->EntraData();
    ASSERT_EQ(f->Estat(), etAlta);
    f->SetPosicio(poMRReixaCol1);
    EXPECT_TRUE(f->EnganxaLinies());
    // The save above created customer 777 and supplier 31, so there is nothing to ask about.
    EXPECT_EQ(f->DialegsEnganxar, 0);
    EXPECT_EQ(f->Reixa->RowCount(), 3);  // two pasted before the empty row
    // A line whose recipient does not exist asks first, and only the good lines go in.
    TDadesClipBoardKDLNMF dades;
    (new TDadesClipBoardKDLNMFLin(&dades))->SetCells({QString(), U("888"), U("Nadie")});
    (new TDadesClipBoardKDLNMFLin(&dades))->SetCells({QString(), U("2"), U("Bar Dos")});
    // Replaces the copied day on the clipboard with two lines, of which only customer 2 exists.
    // Each gives just its first three columns: note number, recipient and name.
    tZ72Clipboard::SetZ72Component(FormatPortapapersEnviaments, dades);
    f->Reixa->SetRow(0);
    EXPECT_TRUE(f->EnganxaLinies());
    // One question for the paste, answered yes, yet 888 stays out: the grid grows from 3 rows to
    // 4, and customer 2 lands on the current row, 0.
    EXPECT_EQ(f->DialegsEnganxar, 1);
    EXPECT_EQ(f->Reixa->RowCount(), 4);
    EXPECT_EQ(Cel(tKDLNMF_B::cDestinatari, 0), U("2"));
}

TEST_P(FinestraEnviaments, ReportPrintsCarriageAndCarrierInWords)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    // The name carries angle brackets, an ampersand and accents, to show that they reach the page
    // as text and are not taken for markup.
    GravaNomAgencia(&context, 10, U("Transportes <Rápidos> & Cía"));
    // The three lines cover each carriage case, 'D', empty and 'P', and both kinds of recipient.
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA,E_PORTES,E_BULTOS,E_KILOS,E_IMPORTE) "
            "VALUES (:f,45,10,1,1,'Bar Uno','D',2,7,12.5)",
            {{"f", dia}});
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA,E_PORTES,E_BULTOS,E_KILOS,E_IMPORTE) "
            "VALUES (:f,46,2,2,2,'Bar Dos','',1,1,0)",
            {{"f", dia}});
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_PRO,E_EMPRESA,E_PORTES,E_BULTOS,E_KILOS,E_IMPORTE) "
            "VALUES (:f,0,5,3,25,'Proveedor','P',1,1,0)",
            {{"f", dia}});
    QTemporaryDir dir;
    int n = 0;
    // Prints one report to its own numbered PDF and returns the text read back from it. The
    // options come by value, so those added here do not reach the caller's.
    const auto pdf = [&](tZ72Opcions o, const char* format) {
        const QString fitxer = dir.filePath(QStringLiteral("envios%1.pdf").arg(++n));
        QFile fi(fitxer);
        EXPECT_TRUE(fi.open(QIODevice::WriteOnly));
        o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), QString::fromLatin1(format));
        o.fPosaValorOpcio(U("{NoMostrarMensajeNoHayDatos}"), U("S"));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDLNREF>(), desti, o, nullptr, &fi);
        // Closed first, so that everything written is on disk before another process opens the
        // file.
        fi.close();
        QProcess p;
        // The layout option keeps the columns of a printed row on one line of text, which the
        // check on Bar Dos needs; the final dash sends the text to standard output.
        p.start(U("pdftotext"), {U("-layout"), fitxer, U("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const auto opcions = [&](const char* tipus, const char* client) {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("Fecha_Inicial"), dia);
        o.fPosaValorOpcio(U("Fecha_Final"), dia);
        o.fPosaValorOpcio(U("TipoDestinatario"), U(tipus));
        o.fPosaValorOpcio(U("NumeroCliente"), U(client));
        return o;
    };
    const QString tots = pdf(opcions("%", ""), "KDLNRE01");
    EXPECT_TRUE(tots.contains(U("Listado de envíos"))) << tots.toStdString();
    EXPECT_TRUE(tots.contains(U("Bar Uno")));
    EXPECT_TRUE(tots.contains(U("Proveedor")));
    EXPECT_TRUE(tots.contains(U("Debidos")));
    EXPECT_TRUE(tots.contains(U("Pagados")));
    EXPECT_TRUE(tots.contains(U("<Rápidos>"))) << tots.toStdString();
    // The empty carriage of Bar Dos stays empty: its line has no word for it.
    for (const QString& l : tots.split(u'\n')) {
        // The words do appear on other customers' lines, so the check has to look at this line
        // alone.
        if (l.contains(U("Bar Dos"))) {
            EXPECT_FALSE(l.contains(U("Debidos")) || l.contains(U("Pagados"))) << l.toStdString();
        }
    }
    const QString clients = pdf(opcions("C", ""), "KDLNRE01");
    EXPECT_TRUE(clients.contains(U("Bar Dos")));
    EXPECT_FALSE(clients.contains(U("Proveedor")));
    const QString un = pdf(opcions("C", "2"), "KDLNRE02");
    EXPECT_TRUE(un.contains(U("Bar Dos")));
    EXPECT_FALSE(un.contains(U("Bar Uno")));
    // A number that is no number keeps every customer and never reaches the statement.
    const QString hostil = pdf(opcions("C", "1) OR (1=1"), "KDLNRE01");
    // Bar Uno shows that the number did not narrow the list; the supplier's absence shows that the
    // customers-only condition still held.
    EXPECT_TRUE(hostil.contains(U("Bar Uno")));
    EXPECT_FALSE(hostil.contains(U("Proveedor")));
}

// Both built-in formats through the format check (strict reading, written back unchanged, every
// expression compiled again), each printing the lines its answers select.
TEST_P(FinestraEnviaments, BothFormatsPassTheFormatCheck)
{
    ASSERT_TRUE(InstallaArxiuMasters());
    GravaNomAgencia(&context, 10, U("Transportes Norte"));
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA,E_PORTES,E_BULTOS,E_KILOS,E_IMPORTE) "
            "VALUES (:f,45,10,1,1,'Bar Uno','D',2,7,12.5)",
            {{"f", dia}});
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_PRO,E_EMPRESA,E_PORTES,E_BULTOS,E_KILOS,E_IMPORTE) "
            "VALUES (:f,0,5,2,25,'Proveedor','P',1,1,0)",
            {{"f", dia}});
    using namespace comprovacioformats;
    // One format, the answers it is printed with, and the texts that must and must not appear on
    // the page.
    struct Cas {
        const char* format;
        const char* tipus;
        const char* proveidor;
        QStringList surten, noSurten;
    };
    const Cas casos[] = {
        {"KDLNRE01", "%", "", {U("Bar Uno"), U("Proveedor"), U("Transportes Norte"), U("Debidos")}, {}},
        {"KDLNRE02", "P", "25", {U("Proveedor"), U("Pagados")}, {U("Bar Uno")}},
    };
    QTemporaryDir dir;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.format);
        auto doc = CarregaFormat(U(c.format), &context);
        ASSERT_TRUE(doc);
        const tZ72Opcions o = Opcions({{"NombreDocumento", U(c.format)}, {"Fecha_Inicial", dia}, {"Fecha_Final", dia},
                                       {"TipoDestinatario", U(c.tipus)}, {"NumeroProveedor", U(c.proveidor)}});
        // The callback holds a reference to this object, so it has to live until Imprimeix
        // returns; a fresh one for each format carries nothing over.
        TKDLNREF def;
        const tResultat r = Imprimeix(*doc, Empresa(), o, [&def](tLLComponent& x) { return def.Previ(x); }, dir.path(),
                                      U(c.format));
        // Stops here when nothing was printed, as the text checks below would then say little
        // about the cause.
        ASSERT_TRUE(r.Imprimit);
        EXPECT_TRUE(r.ErrorsFormules.isEmpty()) << r.ErrorsFormules.join(u'\n').toStdString();
        for (const QString& t : c.surten)
            EXPECT_TRUE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
        for (const QString& t : c.noSurten)
            EXPECT_FALSE(r.Text.contains(t)) << t.toStdString() << "\n" << r.Text.toStdString();
    }
}

// The TEST_P bodies above run only through this instantiation, once for each engine it names.
EMPRESA_PROVA_MOTORS(FinestraEnviaments);

// A plain TEST without the fixture, since reading the clipboard format needs neither database nor
// window.
TEST(PortapapersEnviaments, OnlyItsOwnClassesAndSoundStreamsAreRead)
{
    RegistraClassesPortapapersKDLNMF();
    TDadesClipBoardKDLNMF dades;
    (new TDadesClipBoardKDLNMFLin(&dades))->SetCells({U("45"), U("-25"), U("Empresa"), U("Dom"), U("5"), U("D"), U("1"),
                                                      U("2"), U("3,00"), U("600"), U("Loc")});
    // A good stream must read back first: the damaged ones are made from it, and their empty
    // results would prove nothing if this one failed too.
    const QByteArray bo = tZ72Clipboard::Codifica(FormatPortapapersEnviaments, dades);
    const QList<QStringList> llegit = LlegeixLiniesEnviaments(bo);
    ASSERT_EQ(llegit.size(), 1);
    EXPECT_EQ(llegit[0].value(tKDLNMF_B::cDestinatari), U("-25"));
    EXPECT_EQ(llegit[0].value(tKDLNMF_B::cLocalitat), U("Loc"));
    // Hostile or foreign data: cut short, a huge count, another format's name, plain text.
    QByteArray curt = bo.left(bo.size() / 2);
    QByteArray enorme = bo;
    // The class name marks where the first line begins in the stream. Requiring a position above 8
    // also stops the test if the name is not found, as indexOf then gives -1.
    const int pos = enorme.indexOf("TDadesClipBoardKDLNMFLin");
    ASSERT_GT(pos, 8);
    QByteArray compte;
    QDataStream(&compte, QIODevice::WriteOnly) << quint32(0x7fffffff);
    // Overwrites the four bytes that start eight before the name. The new count is also four
    // bytes, so nothing after it moves and the count is the one thing that differs.
    enorme.replace(pos - 8, 4, compte);
    // Each must give an empty list, with no partial lines: half a stream, the huge count, sound
    // data under another format's name, plain text and no bytes at all.
    for (const QByteArray& dolent : {curt, enorme, tZ72Clipboard::Codifica(U("KD72REV Ver001"), dades),
                                     QByteArray("KD72LNV Ver001\n45\t-25"), QByteArray()})
        EXPECT_TRUE(LlegeixLiniesEnviaments(dolent).isEmpty());
}

}  // namespace
