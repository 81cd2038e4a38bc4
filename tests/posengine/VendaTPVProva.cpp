/*
 * Gives the sale tests a small company with fixed master data and a sale model working on a grid
 * and footer held in memory. Tests type into cells through Valida and Entra, turn the grid into a
 * parked document and back with DocumentDeReixa and PosaDocumentAReixa, and check the arithmetic
 * with ComprovaInvariants. The rest deals with lost database sessions: the company can be moved to
 * a server of the test's own, and a child process can play a second till that holds a document's
 * row until this program's write waits on it, then ends that session. Test and child keep in step
 * by lines of text, so each answer has to be read once and in order.
 */
#include "VendaTPVProva.h"

#include "KD.Defs.ImportsLinia.h"
#include "PlantillaEmpresa.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "EstacioProva.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

void VendaTPVProva::SetUp()
{
    EmpresaProva::SetUp();
    // A fatal assertion returns only from the function it stands in, so a failed or skipped base
    // SetUp still comes back here. Without this check the inserts below would run on a company
    // that was not prepared.
    if (HasFatalFailure() || IsSkipped())
        return;
    // Decimal comma and thousands point, for the whole process: typed values such as "1,04" and
    // expected cells such as "17,60" rest on it. TearDown puts the separators back.
    SetLocalSeparators(u',', u'.');
    // The program is chosen before NouModel builds the model. A test that wants another program
    // sets both values again and calls NouModel itself, as the retail sale does.
    glob->SetPrograma(QStringLiteral("QUORVA"));
    glob->SetPrograma2B(QStringLiteral("VQ"));
    // A fixed working date, so that results do not depend on the day of the run.
    context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    CreaMestres();
    NouModel();
}

// The amounts worked out by hand in the tests rest on these rows: changing a price, VAT type or
// tariff here changes expected totals elsewhere. It runs once per company database, from SetUp and
// again from PassaAServidorPropi when that creates a new company.
void VendaTPVProva::CreaMestres()
{
    // Article VAT types 1, 2 and 3 take the rates 21, 10 and 4, and prices are stored without VAT.
    // ENTRECOT at 10 therefore shows 10 + 21 % = 12.10 on a ticket. Being an UPDATE, it needs the
    // KDINI row to exist already.
    Executa("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_MON=2, I_DEC_CANT=3, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_RE1=5.2, "
            "I_RE2=1.4, I_RE3=0.5, I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_SER_FACT='A', I_FACT_TIC='G', "
            "I_N_CAP=0, I_PREF_IMP='', I_EAN128='N', I_PREC_ESP='S', I_ART_BAR='N', I_DTO_PV3='M', I_HOT_PV='3'");
    // The settings were just changed behind the context's back by plain SQL; reading them again
    // makes rates and decimals agree with the table before anything is priced.
    context.RefrescaValorsTaulaINI();
    // Section 0 and the free-line article "0", as every company the program makes has them.
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0)");
    // The first arg replaces both %1 marks, so 200 gives the row (200,'S200',2): the number, a
    // name made from it, and its hundreds as the family.
    for (int s : {100, 200, 300})
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (%1,'S%1',%2)").arg(s).arg(s / 100));
    CreaVenedorZero();
    Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_COM_MAR1,V_COM_MAR2) VALUES (3,'PEPE',1,99.9,10)");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',9,1,'A',0)");
    // Tariff 2 here and tariff 3 on table 7 differ on purpose of the retail sale, which sets both
    // and expects "2": there the client decides, not the table. The seller, 3, is the row inserted
    // above.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_DTO_GRAL,C_DTO_MAR1) "
            "VALUES (5,'BAR PACO',2,2,'A',3,10,15)");
    // A NULL tariff, unlike the other two clients: the case of a client who brings no price level.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (6,'SIN TARIFA',9,NULL,'A',0)");
    // Articles: prices of level 1 and 2 stored without VAT.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_DTO_PV2,"
            "A_P_VENTA3,A_MAR_PV3,A_P_C_PROM,A_UBICACIO,A_REF_PROV) VALUES "
            "('A1','ENTRECOT',100,1,4,10,NULL,NULL,9,1,4,'','REFPROV1')");
    // The only article with a discount on level 2: at table 5 a ticket shows 4 + 10 % = 4.40, and
    // two units less 10 % come to 7.92.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_DTO_PV2,"
            "A_P_C_PROM,A_UBICACIO) VALUES ('A2','VINO',200,2,1,5,4,10,1,'')");
    // Level 2 is left NULL, so at table 5 the tariff has no price for the bread and the test types
    // one. On level 1 a ticket shows 2 + 4 % = 2.08.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_P_C_PROM,A_UBICACIO) VALUES "
            "('A3','PAN',100,3,2,0.5,'')");
    // VAT type 0 makes this the article of a fourth band: with types 1, 2 and 3 already in a sale,
    // the engine is expected to refuse it.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('A0','AGUA',200,0,1,'')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('2000123','QUESO AL PESO',100,1,10,'')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('SUP','+EXTRA QUESO',100,1,1,'')");
    // A menu (section 200 accumulates price) and a combination.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('MENU','MENU DEL DIA',300,1,10,'00000')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MENU',1,100,'N','N')");
    Executa("INSERT INTO KDMEZ (M_CODIGO,M_LINEA,M_SECCION,M_REPETIR,M_ACU_PRE) VALUES ('MENU',2,200,'S','S')");
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) VALUES "
            "('COMBI','COMBINADO',300,1,6,'00000')");
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('COMBI',1,'A2','VINO',0.5)");
    // Two components mean two more rows under the article: COMBI entered on row 2 leaves a grid of
    // five rows, which the restaurant sale checks.
    Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('COMBI',2,'A3','PAN',1)");
    // Floor plan: table 5 without tariff in zone 1 (tariff 2), table 7 with tariff 3, table 9
    // in zone 3 without any tariff.
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,2,'')");
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,5,0,'')");
    // The tariff is the table's own here; zone 2 has no 'Z' row to fall back on.
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',2,7,3,'F')");
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',3,0,0,'T')");
    Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',3,9,0,'')");
}

// Takes things down in the order of their dependence: the other till, the model, the connections
// and then the server they were open on. The base TearDown comes last, when the context points to
// the shared server again.
void VendaTPVProva::TearDown()
{
    fRetencio.reset();
    // These hooks outlive the test, and the reconnection one captures this fixture: left in place,
    // a later question would call into a destroyed object.
    if (fContestaReconnexions) {
        HooksSessio().PreguntaReconnecta = nullptr;
        tVQTPC_Dades::OnImprimeixDocumentTPV = nullptr;
    }
    // The model has tables open on the company's connection, so it goes before that connection is
    // closed below.
    fDades.reset();
    if (fFirebirdPropi || fMariaDBPropi) {
        context.TancaBDEmpresa();
        context.TancaBDComu();
        // The shared address comes back once both connections are closed and before the own server
        // goes, so what opens next does not look for a server that has ended.
        context.IPServidor = fIPServidorCompartit;
        fFirebirdPropi.reset();
        fMariaDBPropi.reset();
    }
    ResetLocalSeparators();
    // A static limit that a test may lower; putting it back keeps one test from changing the next.
    tVQTPC_B::MaxIntentsNumero = 1000;
    EmpresaProva::TearDown();
}

// Replaces model, grid and footer together, so that a test can start another sale, or reload one,
// with nothing left of the previous. What is in the database stays.
void VendaTPVProva::NouModel(tModus parModus, int parFiles)
{
    // The old model holds plain pointers to the old grid and footer, so it has to be destroyed
    // before the next two lines replace them.
    fDades.reset();
    fReixa = std::make_unique<tVQReixaMemoria>(14, parFiles);
    fPeu = std::make_unique<tVQPeuMemoria>(QStringList{QStringLiteral("ImportTotal"),
                                                       QStringLiteral("ImportTotalDecimals"), QStringLiteral("Suma"),
                                                       QStringLiteral("TotIVA"), QStringLiteral("LPeuDto"),
                                                       QStringLiteral("Dto")});
    fDades = std::make_unique<tVQTPC_Dades>();
    // The fixture keeps ownership; the model only borrows both objects.
    fDades->Reixa = fReixa.get();
    fDades->PeuReixa = fPeu.get();
    fDades->fModus = parModus;
    // Messages and warning sounds are collected instead of shown. Neither collection is emptied
    // here, so they run on across the models of one test.
    fDades->OnMostraMissatge = [this](int id, const QStringList&) { fMissatges.append(id); };
    fDades->OnSonaAvis = [this]() { ++fAvisos; };
    fDades->ObraTaules();
}

// Does what a user does: goes to the cell and confirms a value, returning the engine's verdict.
// The grid grows to reach the row (row 4 of a grid of three makes five rows), and it keeps that
// size when the value is refused, which is why the restaurant sale sets the row count back after
// its bad codes.
bool VendaTPVProva::Valida(int parCol, int parFila, QString parValor, bool parMissatges)
{
    if (fReixa->GetRowCount() <= parFila)
        fReixa->SetRowCount(parFila + 1);
    fReixa->SetRow(parFila);
    fReixa->SetCol(parCol);
    return fDades->MatriuFesValida(fReixa.get(), parCol, parFila, parValor, parMissatges);
}

// Enters an article as a line of its own: code, then the rows it brings along, then the quantity.
// A refused code stops here with false, before any row is added; an empty quantity keeps the one
// the engine gave.
bool VendaTPVProva::Entra(int parFila, const QString& parCodi, const QString& parQuantitat)
{
    if (!Valida(fDades->kColTPVCodi, parFila, parCodi))
        return false;
    // The component rows have to be there before the quantity is typed, so that the edit finds
    // them and can scale them with their article.
    fDades->GestionaLiniesAddicionalsArticleEntrat();
    if (!parQuantitat.isEmpty())
        return Valida(fDades->kColTPVQuantitat, parFila, parQuantitat);
    return true;
}

// Builds the document to be stored from the grid and the model. The header total is copied, not
// worked out, so PeuCalculaTotals has to run first, as the tests' parking step does.
tVQTPC_B_DadesDocumentAparcat VendaTPVProva::DocumentDeReixa()
{
    // Starts from the document last parked or loaded, which keeps header fields that the grid does
    // not have, such as its number: parking a reloaded sale again stores it under the same one.
    tVQTPC_B_DadesDocumentAparcat d = fDades->DocumentAparcat;
    tVQTPC_Dades& m = *fDades;
    d.Capcalera.V_MESA = TextAEnter(m.pTaula);
    d.Capcalera.V_CLIENTE = m.DadesEmpresa.Numero;
    d.Capcalera.V_VEN_CAM = m.pVenedorCambrerDocument;
    d.Capcalera.V_DTO_GRAL = m.DadesEmpresa.Dto;
    d.Capcalera.V_SER_FAC = m.DadesEmpresa.SerieFactura;
    d.Capcalera.V_TOTAL = m.Acumulats.Total;
    // The copy above brought the old lines too; without this they would be stored twice.
    d.Linies.clear();
    for (int r = 0; r < fReixa->GetRowCount(); ++r) {
        // Only an empty last row, the one waiting for input, is left out. An empty row between
        // others is kept, so the order and spacing of the sale survive the reload.
        if (fReixa->EstaFilaBuida(r) && r == fReixa->GetRowCount() - 1)
            continue;
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = Cel(m.kColTPVCodi, r);
        l.V_DESCRIP = Cel(m.kColTPVDescripcio, r);
        l.V_TIPO_IVA = TextAEnter(Cel(m.kColTPVIVA, r));
        l.V_DTO = TextAEnter(Cel(m.kColTPVDTO, r));
        l.V_CANTIDAD = Mon(m.kColTPVQuantitat, r);
        l.V_P_UNIT = Mon(m.kColTPVPreu, r);
        l.V_SECCION = TextAEnter(Cel(m.kColTPVSeccio, r));
        l.V_IMP_BEN = Mon(m.kColTPVImpBen, r);
        l.V_IMP_COM = Mon(m.kColTPVImpCom, r);
        d.Linies.append(l);
    }
    return d;
}

// The way back from DocumentDeReixa: header first, then the rows, then the totals, which are
// worked out again and not taken from the stored V_TOTAL. That lets a test compare them with the
// totals before parking.
void VendaTPVProva::PosaDocumentAReixa(const tVQTPC_B_DadesDocumentAparcat& parDoc)
{
    tVQTPC_Dades& m = *fDades;
    m.DocumentAparcat = parDoc;
    // Table 0 means no table and becomes empty text, which is how a counter sale is told from a
    // table.
    m.pTaula = parDoc.Capcalera.V_MESA ? QString::number(parDoc.Capcalera.V_MESA) : QString();
    m.DadesEmpresa.Numero = parDoc.Capcalera.V_CLIENTE;
    m.pVenedorCambrerDocument = parDoc.Capcalera.V_VEN_CAM;
    m.DadesEmpresa.TipusOperacio = parDoc.Capcalera.V_TIP_DOC;
    m.DadesEmpresa.Dto = parDoc.Capcalera.V_DTO_GRAL;
    m.DadesEmpresa.SerieFactura = parDoc.Capcalera.V_SER_FAC;
    // Going through 0 rows drops the old cells; otherwise a column not written below could keep a
    // value of the previous sale.
    fReixa->SetRowCount(0);
    fReixa->SetRowCount(int(parDoc.Linies.size()));
    for (int r = 0; r < parDoc.Linies.size(); ++r) {
        const tVQTPC_B_DadesTPL& l = parDoc.Linies.at(r);
        fReixa->fSetCells(m.kColTPVCodi, r, l.V_CODIGO);
        fReixa->fSetCells(m.kColTPVDescripcio, r, l.V_DESCRIP);
        fReixa->fSetCells(m.kColTPVUbicacio, r, l.V_UBICACIO);
        // A row without code is an observation or a separator: its number cells stay empty, since
        // a written 0 would make it look like a sale line.
        if (!l.V_CODIGO.isEmpty()) {
            fReixa->fSetCells(m.kColTPVIVA, r, QString::number(l.V_TIPO_IVA));
            fReixa->fSetCells(m.kColTPVDTO, r, l.V_DTO ? QString::number(l.V_DTO) : QString());
            fReixa->fSetCells(m.kColTPVQuantitat, r, MonedaAText(l.V_CANTIDAD));
            fReixa->fSetCells(m.kColTPVPreu, r, MonedaAText(l.V_P_UNIT));
            fReixa->fSetCells(m.kColTPVSeccio, r, QString::number(l.V_SECCION));
            fReixa->fSetCells(m.kColTPVImpBen, r, MonedaAText(l.V_IMP_BEN));
            fReixa->fSetCells(m.kColTPVImpCom, r, MonedaAText(l.V_IMP_COM));
            // The line carries no amount of its own, so it is worked out from quantity, price and
            // discount, and has to come after those cells are filled.
            m.PosaImportLinea(fReixa.get(), r);
        }
    }
    m.SerFEstat(eTPC_Carregat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
}

// Checks that lines, VAT bands and header agree to the cent, with no tolerance for rounding. It
// works the totals out itself, so it can be called right after an edit. The checks do not stop at
// the first failure, and parPas names the step in each message.
void VendaTPVProva::ComprovaInvariants(const char* parPas)
{
    SCOPED_TRACE(parPas);
    tVQTPC_Dades& m = *fDades;
    m.PeuCalculaTotals();
    Money linies, benefici;
    for (int r = 0; r < fReixa->GetRowCount(); ++r) {
        // Rows without a code have no amount to add.
        if (Cel(m.kColTPVCodi, r).trimmed().isEmpty())
            continue;
        linies += Mon(m.kColTPVImport, r);
        benefici += Mon(m.kColTPVImpBen, r);
        // Each amount is what its cells give.
        EXPECT_EQ(Mon(m.kColTPVImport, r),
                  CalculaImportLinia(1, Mon(m.kColTPVQuantitat, r), Mon(m.kColTPVPreu, r), Mon(m.kColTPVDTO, r), Money()))
            << "row " << r;
    }
    const tAcumulats& a = m.Acumulats;
    // Suma stands before the general discount. In the retail sale it is 21, the 10 % discount is
    // 2.1 and Base is 18.9.
    EXPECT_EQ(linies, a.Suma);
    Money bases, ivas, sumes;
    // VAT is rounded band by band: 16.2 at 10 % gives 1.62 and 2.7 at 21 % gives 0.57, so the
    // header has to be the sum 2.19 of the rounded bands.
    for (const tAcumulatIva& b : a.DesglosatIva) {
        bases += b.Base;
        ivas += b.ImpIva;
        sumes += b.Suma;
    }
    EXPECT_EQ(sumes, a.Suma);
    EXPECT_EQ(bases, a.Base);
    EXPECT_EQ(ivas, a.ImpIva);
    EXPECT_EQ(a.Total, a.Base + a.ImpIva + a.ImpRec - a.ImpIRPF);
    EXPECT_LE(m.IvasEnMatriu(), 3);
    Q_UNUSED(benefici);
}

// Puts a stored document into one line of text, so that a test can compare it whole: state, table,
// client and total, then each line as number:codexquantity@price, all joined by "|". A number with
// no document gives "(none)".
QString VendaTPVProva::Estat(int parNumCap)
{
    QStringList parts;
    dal::Query q(Empresa(), QStringLiteral("SELECT V_ESTADO,V_MESA,V_CLIENTE,V_TOTAL FROM KDTPV WHERE V_NUM_CAP=:N"));
    q.SetParam(QStringLiteral("N"), parNumCap);
    EXPECT_TRUE(q.Open());
    if (q.Eof())
        return QStringLiteral("(none)");
    parts << q.Value(0).toString() << q.Value(1).toString() << q.Value(2).toString()
          << MonedaAText(q.Value(3).value<Money>());
    q.Close();
    dal::Query l(Empresa(), QStringLiteral("SELECT V_LINEA,V_CODIGO,V_CANTIDAD,V_P_UNIT FROM KDTPL WHERE V_NUM_CAP=:N "
                                           "ORDER BY V_LINEA"));
    l.SetParam(QStringLiteral("N"), parNumCap);
    EXPECT_TRUE(l.Open());
    for (; !l.Eof(); l.Next())
        parts << l.Value(0).toString() + u':' + l.Value(1).toString().trimmed() + u'x'
                     + MonedaAText(l.Value(2).value<Money>()) + u'@' + MonedaAText(l.Value(3).value<Money>());
    return parts.join(u'|');
}

bool VendaTPVProva::ServidorPropiDisponible() const
{
    return EsMySQL() ? testsupport::ServidorMariaDBPropi::Disponible() : testsupport::ServidorFirebirdPropi::Disponible();
}

// Moves the running test from the shared server to one of its own, which can be restarted without
// disturbing other tests. On MariaDB the new server is empty, so the company and its master rows
// are made again; on Firebird the new server opens the company's existing files. Either way the
// test goes on with a new model, and sales typed before are gone from the grid.
void VendaTPVProva::PassaAServidorPropi()
{
    QElapsedTimer rellotge;
    rellotge.start();
    const QString variable = EsMySQL() ? QStringLiteral("QUORVA_TEST_MYSQL") : QStringLiteral("QUORVA_TEST_FB");
    const QString usuari = testsupport::TestServer(variable + QStringLiteral("_USER"));
    const QString clau = testsupport::TestServer(variable + QStringLiteral("_PASSWORD"));
    if (EsMySQL()) {
        fMariaDBPropi.emplace(usuari, clau);
        ASSERT_TRUE(fMariaDBPropi->Arrenca()) << fMariaDBPropi->Error().toStdString();
    } else {
        fFirebirdPropi.emplace(clau);
        ASSERT_TRUE(fFirebirdPropi->Arrenca()) << fFirebirdPropi->Error().toStdString();
    }
    fArrencadaServidorPropi = rellotge.elapsed();
    // Kept for TearDown, which goes back to this address.
    fIPServidorCompartit = context.IPServidor;
    // Everything open on the shared server is let go before the address changes: the model's
    // tables first, then both connections.
    fDades.reset();
    context.TancaBDEmpresa();
    context.TancaBDComu();
    if (EsMySQL()) {
        context.IPServidor = ComposaIPServidor(fPrefixMySQL + u'#' + fMariaDBPropi->Adreca(), usuari, clau);
        ASSERT_TRUE(context.ObraBDComu()) << context.ConnexioComu().LastError().message.toStdString();
        ASSERT_TRUE(empresaprova::CreaEmpresaDeZero(context)) << Empresa().LastError().message.toStdString();
        ASSERT_NO_FATAL_FAILURE(CreaMestres());
    } else {
        // The shared server lets go of a file once its last session has left; until then no other
        // server opens it.
        context.IPServidor = ComposaIPServidor(fFirebirdPropi->Adreca(), usuari, clau);
        QDeadlineTimer limit(std::chrono::seconds(30));
        while (!context.ObraBDComu())
            ASSERT_FALSE(limit.hasExpired()) << context.ConnexioComu().LastError().message.toStdString();
        // Both loops share one deadline, so the two databases together have thirty seconds.
        while (!context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")))
            ASSERT_FALSE(limit.hasExpired()) << Empresa().LastError().message.toStdString();
    }
    fPreparacioServidorPropi = rellotge.elapsed();
    NouModel();
}

bool VendaTPVProva::ReiniciaServidorPropi()
{
    // False when the test has no server of its own: the shared one is not restarted.
    return fMariaDBPropi ? fMariaDBPropi->Reinicia() : fFirebirdPropi && fFirebirdPropi->Reinicia();
}

QString VendaTPVProva::ErrorServidorPropi() const
{
    return fMariaDBPropi ? fMariaDBPropi->Error() : fFirebirdPropi ? fFirebirdPropi->Error() : QString();
}

// Reads the first column of each row through a connection of its own, so it sees what is committed
// and works whatever became of the program's session. Failures are recorded with ADD_FAILURE,
// since ASSERT cannot be used in a function that returns a value; the list is then empty.
QStringList VendaTPVProva::LlegeixAPart(const QString& parSql, int parTaula)
{
    dal::Connection c;
    c.Params() = Empresa().Params();
    QStringList valors;
    if (!c.Open()) {
        ADD_FAILURE() << c.LastError().toString().toStdString();
        return valors;
    }
    dal::Query q(c, parSql);
    // :M is bound only if the statement has it, so statements without a table can be passed too.
    if (parSql.contains(QLatin1String(":M")))
        q.SetParam(QStringLiteral("M"), parTaula);
    if (!q.Open())
        ADD_FAILURE() << q.LastError().toString().toStdString();
    else
        for (; !q.Eof(); q.Next())
            valors << q.Value(0).toString().trimmed();
    return valors;
}

QString VendaTPVProva::EstatTaula(int parTaula)
{
    const QStringList v = LlegeixAPart(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_MESA=:M"), parTaula);
    // "-" means the table has no document. Several are joined by commas, so a document stored
    // twice shows up in the comparison.
    return v.isEmpty() ? QStringLiteral("-") : v.join(u',');
}

QString VendaTPVProva::LiniesTaula(int parTaula)
{
    return LlegeixAPart(QStringLiteral("SELECT L.V_CODIGO FROM KDTPL L JOIN KDTPV V ON V.V_NUM_CAP=L.V_NUM_CAP "
                                       "WHERE V.V_MESA=:M ORDER BY L.V_LINEA"),
                        parTaula)
        .join(u',');
}

void DuesCaixesProva::SetUp()
{
    VendaTPVProva::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    if (!ServidorPropiDisponible()) {
        // Where the tests run unattended, missing binaries are a failure, so these tests cannot
        // drop out unnoticed; elsewhere they are skipped.
        if (testsupport::UnderCI())
            FAIL() << "no database server binaries";
        GTEST_SKIP() << "no database server binaries";
    }
    ASSERT_NO_FATAL_FAILURE(PassaAServidorPropi());
    // Each question about reconnecting is answered yes at once, and its text is kept for the test
    // to check.
    HooksSessio().PreguntaReconnecta = [this](const QString& parText) {
        preguntes << parText;
        return true;
    };
}

void DuesCaixesProva::TearDown()
{
    HooksSessio().PreguntaReconnecta = nullptr;
    // The other till has sessions on the own server, so it is closed before the base TearDown ends
    // that server.
    altra.reset();
    VendaTPVProva::TearDown();
}

void DuesCaixesProva::ObreAltraCaixa(const QString& parCos)
{
    // parCos names the body the child runs. Waiting for its LLEST line means the test goes on only
    // with the other till ready.
    altra = std::make_unique<testsupport::ProcesFill>(
        parCos, testsupport::ValorsEstacio(context, GetParam(), root.path(), QStringLiteral("Y")));
    ASSERT_EQ(altra->Resposta(90000), QStringLiteral("LLEST")) << altra->Sortida().toStdString();
}

std::string DuesCaixesProva::Ordre(const QString& parOrdre)
{
    // One order, one answer: an order whose answer is not read would leave it to be taken for the
    // next one's.
    altra->Envia(parOrdre);
    return altra->Resposta(90000).toStdString();
}

void DuesCaixesProva::Reinicia()
{
    ASSERT_TRUE(ReiniciaServidorPropi()) << ErrorServidorPropi().toStdString();
}

namespace {

// The sessions InnoDB's own report lists waiting for a row lock of table KDTPV of database parBase:
// each transaction's section of the report names its session and, while it waits, the lock it waits
// for. The report is made from the server as it stands when asked. information_schema's
// INNODB_TRX, INNODB_LOCKS and INNODB_LOCK_WAITS are not: they are a copy the server takes again
// only once nobody has read it for a tenth of a second, so a watcher reading them more often than
// that keeps reading the copy of its first look, taken before the other session began to wait.
QList<qint64> SessionsQueEsperenKDTPV(const QString& parInforme, const QString& parBase)
{
    static const QRegularExpression sessio(QStringLiteral(" thread id (\\d+),"));
    const QString taula = QStringLiteral(" of table `%1`.`KDTPV` ").arg(parBase);
    QList<qint64> r;
    for (const QString& t : parInforme.split(QStringLiteral("\n---TRANSACTION "))) {
        const qsizetype espera = t.indexOf(QStringLiteral("FOR THIS LOCK TO BE GRANTED:\n"));
        if (espera < 0)
            continue;
        // The line after the heading describes the lock being waited for; the table name is looked
        // for there only, since a section can also name tables it does not wait on.
        const QString bloqueig = t.mid(espera).section(u'\n', 1, 1);
        const QRegularExpressionMatch m = sessio.match(t);
        // RECORD LOCKS leaves out waits for a whole table. Case is ignored because a server may
        // keep table names in lower case.
        if (bloqueig.startsWith(QStringLiteral("RECORD LOCKS ")) && bloqueig.contains(taula, Qt::CaseInsensitive)
            && m.hasMatch())
            r << m.captured(1).toLongLong();
    }
    return r;
}

}  // namespace

// The other till of ReteDocumentTaula: holds the row of table TAULA's open document, and ends the
// session of this program whose write waits on it. A write of another row of KDTPV (the program
// storing another table first) is left to finish: ended, it would lose the link at another step.
QUORVA_FILL(AltraCaixaReteDocument)
{
    testsupport::EstacioEmpresa estacio;
    ASSERT_TRUE(estacio.Obre());
    dal::Connection& c = estacio.Context().ConnexioEmpresa();
    const bool mysql = c.engine() == dal::Engine::MySQL;
    // A second session does the watching: the first has to keep its transaction open to hold the
    // row, while this one commits after each look.
    dal::Connection vigia;
    vigia.Params() = c.Params();
    ASSERT_TRUE(vigia.Open()) << vigia.LastError().message.toStdString();
    qint64 propia = -1, delVigia = -1;
    QString base;
    // Both session numbers are noted so that neither is taken for the one that waits. The database
    // name is used on MySQL only and stays empty on Firebird.
    for (dal::Connection* x : {&c, &vigia}) {
        dal::Query q(*x, mysql ? QStringLiteral("SELECT CONNECTION_ID(), DATABASE()")
                               : QStringLiteral("SELECT CURRENT_CONNECTION, '' FROM RDB$DATABASE"));
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        (x == &c ? propia : delVigia) = q.Value(0).toLongLong();
        base = q.Value(1).toString();
    }
    c.Commit();
    vigia.Commit();
    ASSERT_TRUE(c.StartTransaction());
    // Setting the column to itself locks the row and leaves the document as it was.
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE KDTPV SET V_PERSONAS=V_PERSONAS WHERE V_MESA=:M"),
                          {{QStringLiteral("M"), testsupport::ValorFill(QStringLiteral("TAULA")).toInt()}}))
        << c.LastError().message.toStdString();
    // With no row matched nothing would be held, and the wait below could only run out.
    ASSERT_GE(c.RowsAffected(), 1);
    testsupport::DiuAlPare(QStringLiteral("RETINGUDA"));
    // A write of the held row waits on it; a read never does. The server is shared by the tests
    // that run beside this one, each in a database of its own: only a session of this company's
    // database is this program's. Firebird counts a record wait of the statement when it begins.
    const QString espera =
        mysql ? QStringLiteral("SHOW ENGINE INNODB STATUS")
              : QStringLiteral("SELECT s.MON$ATTACHMENT_ID FROM MON$STATEMENTS s JOIN MON$RECORD_STATS r ON "
                               "r.MON$STAT_ID = s.MON$STAT_ID WHERE s.MON$STATE = 1 AND r.MON$RECORD_WAITS > 0 AND "
                               "s.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND s.MON$ATTACHMENT_ID <> :P AND "
                               "(s.MON$SQL_TEXT STARTING WITH 'UPDATE KDTPV' OR s.MON$SQL_TEXT STARTING WITH "
                               "'INSERT INTO KDTPV')");
    qint64 sessio = -1;
    QDeadlineTimer limit(std::chrono::seconds(60));
    while (sessio < 0) {
        {
            dal::Query q(vigia, espera);
            if (!mysql)
                q.SetParam(QStringLiteral("P"), propia);
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            // The third column of InnoDB's status is the text of the report; on Firebird the query
            // itself gives the session's number.
            if (mysql) {
                for (qint64 s : SessionsQueEsperenKDTPV(q.Value(2).toString(), base))
                    if (s != propia && s != delVigia)
                        sessio = s;
            } else if (!q.Eof()) {
                sessio = q.Value(0).toLongLong();
            }
        }
        vigia.Commit();  // a new snapshot of the monitoring tables on Firebird
        ASSERT_FALSE(sessio < 0 && limit.hasExpired()) << "no session waited on the document's row";
        if (sessio < 0)
            QThread::msleep(5);
    }
    ASSERT_NO_FATAL_FAILURE(empresaprova::AcabaSessio(vigia, sessio, mysql));
    // Only after the waiting session has been ended: letting go of the row earlier would let its
    // write go through.
    c.Rollback();
    testsupport::DiuAlPare(QStringLiteral("TALLADA"));
    // Stays until the test sends its line, so the child does not leave before its answer has been
    // read.
    testsupport::LiniaDelPare();
}

// Returns with the row already held, so the next write to this table's document waits. The
// document has to be stored beforehand.
void VendaTPVProva::ReteDocumentTaula(int parTaula)
{
    fRetencio = std::make_unique<testsupport::ProcesFill>(
        QStringLiteral("AltraCaixaReteDocument"),
        testsupport::ValorsEstacio(context, GetParam(), root.path(), QStringLiteral("Y"),
                                   {{QStringLiteral("TAULA"), QString::number(parTaula)}}));
    ASSERT_EQ(fRetencio->Resposta(90000), QStringLiteral("RETINGUDA")) << fRetencio->Sortida().toStdString();
}

// Ends the hold and returns the child's last answer, TALLADA when a session was cut, or an empty
// string if nothing was being held.
std::string VendaTPVProva::FiRetencio()
{
    if (!fRetencio)
        return {};
    // The reconnection hook may have read the answer already; asking the child again would wait
    // for a line that does not come.
    const std::string r = fRespostaRetencio.empty() ? fRetencio->Resposta(90000).toStdString() : fRespostaRetencio;
    fRespostaRetencio.clear();
    fRetencio->Envia(QStringLiteral("FI"));
    fRetencio.reset();
    return r;
}

void VendaTPVProva::ContestaReconnexions()
{
    fContestaReconnexions = true;
    // Printing is replaced by a plain success, so a sale can finish without a printer.
    tVQTPC_Dades::OnImprimeixDocumentTPV = [](const tZ72Opcions&) { return true; };
    HooksSessio().PreguntaReconnecta = [this](const QString& text) {
        fPreguntes << text;
        // Answered once the other till has seen the ended session leave the server, as a person
        // reads the question first: until then the server may still hold that session's locks.
        if (fRetencio && fRespostaRetencio.empty())
            fRespostaRetencio = fRetencio->Resposta(90000).toStdString();
        // Prepared answers are used up in order and then it is yes: with a single false, the first
        // question gets no and the second yes.
        return fRespostesReconnexio.isEmpty() || fRespostesReconnexio.takeFirst();
    };
}

// Expects exactly one question since the last check, and the right one, then empties the list so
// that it can be used again after the next cut.
void VendaTPVProva::ComprovaUnaPregunta()
{
    EXPECT_EQ(fPreguntes.size(), 1) << fPreguntes.join(QStringLiteral(" / ")).toStdString();
    for (const QString& p : fPreguntes)
        EXPECT_TRUE(p.startsWith(QStringLiteral("La conexión con el servidor de datos está cerrada"))) << p.toStdString();
    fPreguntes.clear();
}
