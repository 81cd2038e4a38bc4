// The shipments' rules on every engine: who a recipient number is, what a delivery note or a
// recipient puts in a row, the sums by route, the automatic fill (twice, on another date, lines
// without a number, a failure half-way), the global delete and its proposed date, the report's
// selection and the carriers' names stored as XML.
#include "EmpresaProva.h"
#include "KD.Enviaments.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// The sign and the threshold decide: a negative number is a supplier, 0 or an empty text is
// nobody, and the rest are customers unless pre-customers are on and the number reaches the
// threshold.
TEST(Enviaments, RecipientNumberChoosesItsColumnAndReadsBack)
{
    // The second value is the first pre-customer number, itself included: 10000 is a pre-customer
    // and 9999 a customer. A threshold of 0 counts as switched off, otherwise every positive
    // number would be a pre-customer.
    const tKDConfigPreclients on{true, 10000}, off{false, 10000}, onSenseNumero{true, 0};
    struct Cas {
        const char* text;
        tKDConfigPreclients cfg;
        tKDTipusDestinatari tipus;
        const char* mostrat;
    } casos[] = {
        {"-25", on, tKDTipusDestinatari::Proveidor, "-25"},
        {"10000", on, tKDTipusDestinatari::Preclient, "10000"},
        {"9999", on, tKDTipusDestinatari::Client, "9999"},
        {"10000", off, tKDTipusDestinatari::Client, "10000"},
        {"9999", off, tKDTipusDestinatari::Client, "9999"},
        {"10000", onSenseNumero, tKDTipusDestinatari::Client, "10000"},
        {"0", on, tKDTipusDestinatari::Cap, ""},
        {"", on, tKDTipusDestinatari::Cap, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.text) + (c.cfg.Actius ? " on" : " off"));
        EXPECT_EQ(ClassificaDestinatari(TextAEnter64(U(c.text)), c.cfg), c.tipus);
        const tKDColumnesDestinatari col = ColumnesDestinatari(U(c.text), c.cfg);
        // At most one of the three columns has a value. Reading the recipient back relies on this,
        // since the filled column is what tells its kind.
        EXPECT_EQ(int(!col.Proveidor.isNull()) + int(!col.Preclient.isNull()) + int(!col.Client.isNull()),
                  c.tipus == tKDTipusDestinatari::Cap ? 0 : 1);
        if (c.tipus == tKDTipusDestinatari::Proveidor) {
            EXPECT_EQ(col.Proveidor.toLongLong(), 25);  // stored as its absolute value
        }
        // The way back adds the minus sign to a supplier again, so a stored 25 is shown as "-25".
        // Three empty columns give an empty text.
        EXPECT_EQ(TextDestinatari(col.Proveidor, col.Preclient, col.Client), U(c.mostrat));
    }
}

// ValidaPortes changes the text it is given: it puts it in capitals, turns a blank into an empty
// text and empties what it refuses. ValidaPaquets only answers.
TEST(Enviaments, CellRulesForCarriageAndPackages)
{
    struct Portes {
        const char* entrada;
        bool ok;
        const char* sortida;
    } portes[] = {{"d", true, "D"}, {"P", true, "P"}, {"", true, ""}, {" ", true, ""}, {"X", false, ""}, {"DP", false, ""}};
    for (const Portes& p : portes) {
        // A fresh copy for each case, because the call writes its result into it.
        QString t = U(p.entrada);
        EXPECT_EQ(ValidaPortes(t), p.ok) << p.entrada;
        EXPECT_EQ(t, U(p.sortida)) << p.entrada;
    }
    for (const char* bo : {"1", "999", "12"})
        EXPECT_TRUE(ValidaPaquets(U(bo))) << bo;
    // The packages must be digits only and lie between 1 and 999. "000" has a valid length but its
    // value is zero.
    for (const char* dolent : {"0", "1000", "", "-1", "1a", "000"})
        EXPECT_FALSE(ValidaPaquets(U(dolent))) << dolent;
}

// Each row gives route, packages, kilos and amount as typed in the grid, with a decimal comma. An
// empty cell counts as 0.
TEST(Enviaments, SumsByRouteInRouteOrderWithDayTotals)
{
    const tKDSumesEnviaments s = CalculaSumesEnviaments({
        {"10", "2", "30", "10,005"},
        {"2", "1", "5", "0,01"},
        {"5", "", "", ""},
        {"10", "3", "1", "1,5"},
        {"2", "4", "", "2"},
    });
    EXPECT_EQ(s.Paquets, 10);
    EXPECT_EQ(s.Kilos, 36);
    // Step by step: 10,005 becomes 10,01, then 10,02, 11,52 and 13,52.
    EXPECT_EQ(s.Import, TextAMoneda(U("13,52")));  // rounded to cents after each addition
    ASSERT_EQ(s.Rutes.size(), 3);
    // Routes are padded to two characters, so sorting them as text gives their numeric order.
    // Without the blank, "10" would come before "2".
    EXPECT_EQ(s.Rutes[0].Ruta, U(" 2"));
    EXPECT_EQ(s.Rutes[1].Ruta, U(" 5"));
    EXPECT_EQ(s.Rutes[2].Ruta, U("10"));
    // The two rows of route 2 are added together although they are not next to each other: 1 + 4 =
    // 5.
    EXPECT_EQ(s.Rutes[0].Paquets, 5);
    EXPECT_EQ(s.Rutes[2].Kilos, 31);
    // A route whose cells are all empty still gets its own entry, with zeros.
    EXPECT_EQ(s.Rutes[1].Paquets, 0);
}

// The day is kept and only shortened when the target month lacks it: 30 April gives 28 February,
// or the 29th in 2028. Both months go back in one step; one at a time, 31 March would pass through
// 28 February and end on 28 January. An end of month is not kept as such: 28 February gives 28
// December.
TEST(Enviaments, GlobalDeleteProposesTwoMonthsBefore)
{
    struct Cas {
        QDate treball, proposta;
    } casos[] = {
        {QDate(2027, 3, 31), QDate(2027, 1, 31)},
        {QDate(2027, 5, 31), QDate(2027, 3, 31)},
        {QDate(2028, 4, 30), QDate(2028, 2, 29)},
        {QDate(2027, 4, 30), QDate(2027, 2, 28)},
        {QDate(2027, 1, 15), QDate(2026, 11, 15)},
        {QDate(2027, 2, 28), QDate(2026, 12, 28)},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(DataProposadaAnulacio(c.treball), c.proposta) << c.treball.toString(Qt::ISODate).toStdString();
}

// The letter chooses the column of the recipient, and the number adds a condition only if it
// really is one. The values travel as named parameters, so the text of the condition never
// contains what was typed.
TEST(Enviaments, ReportSelectionKeepsValuesBound)
{
    const QDate a(2026, 3, 1), b(2026, 3, 31);
    struct Cas {
        const char* tipus;
        const char* numero;
        const char* camp;
        const char* condicio;
        // Whether a recipient parameter is expected; it must be present exactly when the condition
        // names it.
        bool ambNumero;
    } casos[] = {
        {"C", "", "E_NUM_CLI", "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI)) AND (NOT E_NUM_CLI IS NULL)", false},
        {"C", "25", "E_NUM_CLI", "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI)) AND (E_NUM_CLI=:LNV_DESTI)", true},
        {"P", "7", "E_NUM_PRO", "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI)) AND (E_NUM_PRO=:LNV_DESTI)", true},
        {"L", "", "E_NUM_PCL", "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI)) AND (NOT E_NUM_PCL IS NULL)", false},
        {"C", "1) OR (1=1", "E_NUM_CLI", "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI)) AND (NOT E_NUM_CLI IS NULL)", false},
        {"%", "25", "{fn IIF(E_NUM_PRO IS NULL, {fn IIF(E_NUM_PCL IS NULL, E_NUM_CLI, E_NUM_PCL)}, E_NUM_PRO)}",
         "((E_FECHA>=:LNV_INICI) AND  (E_FECHA<=:LNV_FI))", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.tipus) + " " + c.numero);
        // A text that is not a number is dropped and the selection covers every recipient of that
        // kind. With "%" a valid number such as 25 is ignored too, and the column becomes the
        // first one filled among supplier, pre-customer and customer.
        const tKDSeleccioInformeEnviaments s = SeleccioInformeEnviaments(a, b, U(c.tipus), U(c.numero));
        EXPECT_EQ(s.CampDestinatari, U(c.camp));
        EXPECT_EQ(s.Condicio, U(c.condicio));
        EXPECT_EQ(s.Parametres.value(QStringLiteral("LNV_INICI")).toDate(), a);
        EXPECT_EQ(s.Parametres.contains(QStringLiteral("LNV_DESTI")), c.ambNumero);
    }
}

// The identifier always has two digits: 5 is padded to 05, and 123 is cut to 12, so it shares its
// setting with carrier 12.
TEST(Enviaments, CarrierDocumentVersionsAndIdentifiers)
{
    EXPECT_EQ(IdentificadorAgencia(U("5")), U("LNEE05"));
    EXPECT_EQ(IdentificadorAgencia(U("12")), U("LNEE12"));
    EXPECT_EQ(IdentificadorAgencia(U("123")), U("LNEE12"));
    // A name is accepted only under the root dlgcfg and with a version it knows: 71.0 and 72.A are
    // read, while 72.B, no version at all or another root give an empty name.
    struct Cas {
        const char* xml;
        const char* nom;
    } casos[] = {
        {"<dlgcfg><version>72.A</version><NOMBRE_AGENCIA>SEUR</NOMBRE_AGENCIA></dlgcfg>", "SEUR"},
        {"<dlgcfg><version>71.0</version><NOMBRE_AGENCIA>MRW</NOMBRE_AGENCIA></dlgcfg>", "MRW"},
        {"<dlgcfg><version>72.B</version><NOMBRE_AGENCIA>MRW</NOMBRE_AGENCIA></dlgcfg>", ""},
        {"<dlgcfg><NOMBRE_AGENCIA>MRW</NOMBRE_AGENCIA></dlgcfg>", ""},
        {"<otro><version>72.A</version><NOMBRE_AGENCIA>MRW</NOMBRE_AGENCIA></otro>", ""},
    };
    for (const Cas& c : casos) {
        QDomDocument d;
        // Checks first that the text is well formed, so that an empty name below comes from the
        // rules on the document and not from a parsing error.
        ASSERT_TRUE(d.setContent(QByteArray(c.xml)));
        EXPECT_EQ(NomAgenciaDeDocument(d), U(c.nom)) << c.xml;
    }
}

// The recipients are chosen so that each rule on name, address, route and carriage has one that
// shows it. The plain tests above need no database; only the tests on this fixture run per engine.
class EnviamentsBD : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The base SetUp can skip or fail and still return here, so this has to be checked before
        // inserting anything.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // Agent 3 has route 7 and agent 4 has none. The customers without a route of their own are
        // split between them, to show both results.
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM,V_RUTA_ENV) VALUES (3,'CON RUTA',1,7)");
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (4,'SIN RUTA',1)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('CAFE','Cafe',0)");
        // 1: shipping address only, route from its agent, no carriage.
        Client("KDCLI", 1, "Bar Uno", "", "Calle Mayor 1", "Envio 9", "", "NULL", "", 3);
        // 2: everything of its own.
        Client("KDCLI", 2, "Bar Dos", "Almacen Dos", "Lugar 2", "Plaza 2", "Villa Dos", "5", "P", 3);
        // 3: no route anywhere.
        Client("KDCLI", 3, "Bar Tres", "", "Paseo 3", "", "Pueblo", "NULL", "", 4);
        Client("KDCLI", 9999, "Cliente 9999", "", "", "", "", "1", "D", 0);
        // 4: route 0 of its own, as new customers are stored: the agent's route applies.
        Client("KDCLI", 4, "Bar Cuatro", "", "", "", "", "0", "", 3);
        // This number exists as a customer and as a pre-customer, with different names and routes,
        // so the result shows which of the two tables was read.
        Client("KDCLI", 10000, "Cliente 10000", "", "", "", "", "1", "D", 0);
        Client("KDPCL", 10000, "Precliente", "", "Ronda 1", "", "", "8", "", 0);
        // Supplier 25 is reached as -25, and nothing is stored under 26.
        Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_DOMICIL,P_LOCALID,P_TELEFON) VALUES (25,'Proveedor',"
                "'Poligono 25','Lejos','900')");
    }
    // A customer or pre-customer living in "Ciudad", with its shipping name, address and town.
    void Client(const char* taula, int n, const char* nom, const char* nomEnv, const char* dom, const char* domEnv,
                const char* locEnv, const char* ruta, const char* portes, int venedor)
    {
        // The table cannot be a bound parameter, and the route goes in as text so that it can be
        // the word NULL as well as a number. Both come only from the calls in this fixture; the
        // other values are bound.
        Executa(QStringLiteral("INSERT INTO %1 (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN,C_NOM_ENV,"
                               "C_DOMICIL,C_DOM_ENV,C_LOCALID,C_LOC_ENV,C_TELEFONO,C_RUTA_ENV,C_PORTES) VALUES "
                               "(:n,:nom,1,1,'A',:v,:ne,:dom,:de,'Ciudad',:le,'600',%2,:p)")
                    .arg(QLatin1String(taula), QLatin1String(ruta)),
                {{"n", n}, {"nom", U(nom)}, {"v", venedor}, {"ne", U(nomEnv)}, {"dom", U(dom)}, {"de", U(domEnv)},
                 {"le", U(locEnv)}, {"p", U(portes)}});
    }
    // The delivery note number is a QVariant so that a test can leave it NULL. The row is marked
    // as moving no stock, since these tests only look at shipments.
    void Linia(const char* canal, int doc, const QVariant& alb, int linia, const QDate& data, int client, int venedor)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_FECH_DOC,L_ST_STOCK,L_CODIGO,"
                "L_NUM_CLI,L_NUM_VEN,L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN,L_DTO_PP,L_TIPO_IVA,L_IMP_BEN,L_IMP_COM) "
                "VALUES (:c,'A',:d,:a,:l,:f,0,'CAFE',:cl,:v,1,1,0,0,0,1,0,0)",
                {{"c", U(canal)}, {"d", doc}, {"a", alb}, {"l", linia}, {"f", data}, {"cl", client}, {"v", venedor}});
    }
    // Only the switch changes; the threshold is 10000 either way, so the tests compare the same
    // number with pre-customers on and off.
    void PreclientsActius(bool on)
    {
        Executa(QStringLiteral("UPDATE KDINI SET I_PRECLI=:p, I_NPRECLI=10000"), {{"p", on ? U("S") : U("N")}});
    }
    // Read from the database on each call, so a change made by PreclientsActius is seen by the
    // next validation.
    tKDConfigPreclients Config() { return LlegeixConfigPreclients(Empresa(), context.NomTaulaINI()); }
    qint64 Files(const QString& on = QStringLiteral("1=1"))
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM KDLNV WHERE ") + on).toLongLong();
    }
};

// A shipping field that is filled wins over the general one, field by field. For the route the
// order is the recipient's own if not 0, then the agent's, then 0. Empty carriage becomes "D".
TEST_P(EnviamentsBD, RecipientShippingRules)
{
    struct Cas {
        qint64 numero;
        bool preclients;
        const char *empresa, *domicili, *localitat;
        int ruta;
        const char* portes;
    } casos[] = {
        {1, false, "Bar Uno", "Envio 9", "Ciudad", 7, "D"},          // shipping address alone; the agent's route
        {2, false, "Almacen Dos", "Plaza 2", "Villa Dos", 5, "P"},  // its own name, town, route and carriage
        {3, false, "Bar Tres", "Paseo 3", "Pueblo", 0, "D"},        // no route anywhere
        {4, false, "Bar Cuatro", "", "Ciudad", 7, "D"},             // route 0 is no route
        {-25, false, "Proveedor", "Poligono 25", "Lejos", 0, "D"},
        {10000, true, "Precliente", "Ronda 1", "Ciudad", 8, "D"},
        {9999, true, "Cliente 9999", "", "Ciudad", 1, "D"},
        {10000, false, "Cliente 10000", "", "Ciudad", 1, "D"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + (c.preclients ? " on" : " off"));
        // Has to come before Config(), which reads the switch that this sets.
        PreclientsActius(c.preclients);
        const auto d = ValidaDestinatari(Empresa(), c.numero, Config());
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->Empresa, U(c.empresa));
        EXPECT_EQ(d->Domicili, U(c.domicili));
        EXPECT_EQ(d->Localitat, U(c.localitat));
        EXPECT_EQ(d->Ruta, c.ruta);
        EXPECT_EQ(d->Portes, U(c.portes));
    }
    // An unknown recipient gives no value at all, unlike a known one without a route, which is
    // returned with route 0.
    EXPECT_FALSE(ValidaDestinatari(Empresa(), -26, Config()).has_value());
    EXPECT_FALSE(ValidaDestinatari(Empresa(), 555, Config()).has_value());
}

TEST_P(EnviamentsBD, DeliveryNoteTakesItsMostRecentLineAsANumber)
{
    // Note 45 appears in two channels. The line of 2 March is newer than this one, so the
    // recipient is customer 2 with his own route 5, not customer 1 with route 7.
    Linia("C2", 10, 45, 1, QDate(2026, 3, 1), 1, 3);
    Linia("C3", 11, 45, 1, QDate(2026, 3, 2), 2, 3);  // invoiced later for customer 2
    Linia("C2", 12, 7, 1, QDate(2026, 3, 2), 3, 4);
    Linia("C1", 13, 8, 1, QDate(2026, 3, 2), 1, 3);  // an order is no delivery note
    const auto d = ValidaAlbara(Empresa(), 45);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Destinatari, 2);
    EXPECT_EQ(d->Ruta, 5);
    ASSERT_TRUE(ValidaAlbara(Empresa(), 7).has_value());
    // A note without any route is still found; the 0 leaves it to the caller to decide what to do,
    // and the automatic fill leaves such notes out.
    EXPECT_EQ(ValidaAlbara(Empresa(), 7)->Ruta, 0);
    EXPECT_FALSE(ValidaAlbara(Empresa(), 8).has_value());
    // No line carries the number 46, and the 8 above exists only as an order, so both give no
    // value.
    EXPECT_FALSE(ValidaAlbara(Empresa(), 46).has_value());
}

// Expected result: notes 45 and 46 and the line without a number make 3 shipments. Note 47 has no
// route and note 48 is of the next day.
TEST_P(EnviamentsBD, AutomaticFillOnAnotherDateTwiceAddsOnce)
{
    const QDate dia(2026, 3, 2), enviament(2026, 3, 5);
    Linia("C2", 10, 45, 1, dia, 1, 3);
    Linia("C2", 10, 45, 2, dia, 1, 3);  // two lines, one shipment
    Linia("C3", 20, 46, 1, dia, 2, 3);
    Linia("C2", 30, 47, 1, dia, 3, 4);  // no route: left out
    Linia("C2", 40, QVariant(), 1, dia, 2, 3);  // no delivery-note number
    Linia("C2", 50, 48, 1, dia.addDays(1), 1, 3);  // another day
    tKDOmpleAutomatic o;
    // This date chooses the notes; the next one is the date the shipments are stored under. They
    // differ here so that mixing them up would show.
    o.Data = dia;
    o.DataEnviament = enviament;
    QString error;
    ASSERT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error), 3) << error.toStdString();
    EXPECT_EQ(Files(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV WHERE E_FECHA=:f", {{"f", dia}}).toInt(), 0) << "nothing under the notes' own date";
    // Customer 2's own route, not the 7 of his agent.
    EXPECT_EQ(Valor("SELECT E_RUTA FROM KDLNV WHERE E_NUMALB=46").toInt(), 5);
    EXPECT_EQ(Valor("SELECT E_DOMICIL FROM KDLNV WHERE E_NUMALB=45").toString().trimmed(), U("Envio 9"));
    // The missing note number is stored as 0, so the shipment stays in the table and can be
    // recognised by its customer.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV WHERE E_NUMALB=0 AND E_NUM_CLI=2").toInt(), 1);
    EXPECT_EQ(Valor("SELECT MAX(E_LINEA) FROM KDLNV").toInt(), 3);
    // What the fill puts in a row by itself: one package, one kilo, no amount, and the recipient
    // in the customer column only.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLNV WHERE E_BULTOS=1 AND E_KILOS=1 AND E_IMPORTE=0 AND E_NUM_PRO IS NULL "
                    "AND E_NUM_PCL IS NULL AND E_FECHA=:f",
                    {{"f", enviament}})
                  .toInt(),
              3);
    // The second run adds nothing, the line without a number included.
    ASSERT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error), 0) << error.toStdString();
    EXPECT_EQ(Files(), 3);
    // By numbers, 0 meaning the whole range: only note 48 is new.
    tKDOmpleAutomatic n;
    // In this mode the notes are chosen by number and not by day, so no note date is given. Notes
    // 45 and 46 are already shipped and 47 still has no route.
    n.PerNumeros = true;
    n.Primer = 0;
    n.Ultim = 0;
    n.DataEnviament = enviament;
    ASSERT_EQ(OmpleEnviamentsAutomatic(Empresa(), n, &error), 1) << error.toStdString();
    // The numbering goes on from the highest line already stored for the shipping date, 3, instead
    // of starting again at 1.
    EXPECT_EQ(Valor("SELECT E_LINEA FROM KDLNV WHERE E_NUMALB=48").toInt(), 4);
}

// The fill says what it did: the shipments it added, the notes it left out for want of a route
// (naming them and where a route is set), notes already shipped, or that the day has none.
TEST_P(EnviamentsBD, AutomaticFillSaysWhatItAddedAndWhyNotesWereLeftOut)
{
    const QDate dia(2026, 3, 2), altre(2026, 3, 3), buit(2026, 3, 9);
    Linia("C2", 10, 45, 1, dia, 1, 3);
    Linia("C2", 30, 47, 1, dia, 3, 4);  // no route: left out
    Linia("C2", 60, 49, 1, altre, 2, 3);
    // The order of the cases matters: each one finds the shipments that the earlier ones left. The
    // first two days are run twice, once with something to add and once with nothing left.
    struct Cas {
        QDate data;
        qint64 afegits;
        QList<qint64> senseRuta;
        // Counts the notes found, with or without a route. That is how a day without notes, 0, is
        // told from a day whose notes are all shipped, 1 found and none added.
        qint64 albarans;
        const char* text;
    } casos[] = {
        {dia, 1, {47}, 2, "Se han añadido 1 envíos con los albaranes del 02/03/26."},
        {dia, 0, {47}, 2, "No se ha añadido ningún envío. 1 albaranes no tienen ruta de envío"},
        {altre, 1, {}, 1, "Se han añadido 1 envíos con los albaranes del 03/03/26."},
        {altre, 0, {}, 1, "No se ha añadido ningún envío: los albaranes del 03/03/26 ya están en los envíos."},
        {buit, 0, {}, 0, "No hay albaranes del 09/03/26: no se ha añadido ningún envío."},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text);
        tKDOmpleAutomatic o;
        o.Data = c.data;
        o.DataEnviament = c.data;
        QString error;
        tKDResumOmpleAutomatic r;
        ASSERT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error, &r), c.afegits) << error.toStdString();
        EXPECT_EQ(r.Afegits, c.afegits);
        // Notes without a route are reported on every run, since they never become shipments and
        // so are still pending the second time.
        EXPECT_EQ(r.SenseRuta, c.senseRuta);
        EXPECT_EQ(r.Albarans, c.albarans);
        const QString text = TextResumOmpleAutomatic(o, r);
        // Only the beginning is compared, because the list of notes without a route and the hint
        // on where to set one may follow it.
        EXPECT_TRUE(text.startsWith(U(c.text))) << text.toStdString();
        if (!c.senseRuta.isEmpty()) {
            EXPECT_TRUE(text.contains(U(": 47."))) << text.toStdString();
            EXPECT_TRUE(text.contains(U("ficha del cliente o del agente"))) << text.toStdString();
        }
    }
}

TEST_P(EnviamentsBD, AutomaticFillFailingHalfWayLeavesShipmentsAsTheyWere)
{
    const QDate dia(2026, 3, 2);
    // A shipment from before the fill, on the same date. It must survive every failed attempt.
    Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA,E_NUM_CLI,E_EMPRESA) VALUES (:f,99,1,1,1,'Antes')",
            {{"f", dia}});
    // Sixty notes, 100 to 159, for customers 1 and 2 in turn. Both have a route, so none is left
    // out and a full run adds exactly 60.
    for (int i = 0; i < 60; ++i)
        Linia("C2", 100 + i, 100 + i, 1, dia, i % 2 == 0 ? 1 : 2, 3);
    tKDOmpleAutomatic o;
    o.Data = dia;
    o.DataEnviament = dia;
    // Returning false stops the fill. It does so when dozens of rows are already inserted, so the
    // single row counted below shows that those were undone.
    o.AbansInsercio = [](int i) { return i < 55; };
    QString error;
    EXPECT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Files(), 1);
    // A date whose line numbers would pass five digits takes none of them.
    Executa("UPDATE KDLNV SET E_LINEA=99950");
    // From 99950 there is room for 49 more lines up to 99999, but 60 are needed. The whole fill is
    // refused, not just the lines that do not fit.
    o.AbansInsercio = nullptr;
    EXPECT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error), -1);
    EXPECT_EQ(Files(), 1);
    Executa("UPDATE KDLNV SET E_LINEA=1");
    // All 60 are added, which also shows that the two failed runs left nothing behind that would
    // count as already shipped.
    EXPECT_EQ(OmpleEnviamentsAutomatic(Empresa(), o, &error), 60) << error.toStdString();
    EXPECT_EQ(Files(), 61);
}

TEST_P(EnviamentsBD, GlobalDeleteIncludesItsDateAndDayQueries)
{
    for (int d : {1, 2, 3})
        Executa("INSERT INTO KDLNV (E_FECHA,E_NUMALB,E_RUTA,E_LINEA) VALUES (:f,0,1,1)", {{"f", QDate(2026, 3, d)}});
    EXPECT_TRUE(HiHaTrameses(Empresa()));
    EXPECT_TRUE(HiHaTramesesDia(Empresa(), QDate(2026, 3, 2)));
    EXPECT_FALSE(HiHaTramesesDia(Empresa(), QDate(2026, 3, 4)));
    // The limit is included: the shipments of days 1 and 2 go, which gives the 2 returned, and day
    // 3 stays.
    EXPECT_EQ(EsborraEnviamentsFinsA(Empresa(), QDate(2026, 3, 2)), 2);
    EXPECT_FALSE(HiHaTramesesDia(Empresa(), QDate(2026, 3, 2)));
    EXPECT_TRUE(HiHaTramesesDia(Empresa(), QDate(2026, 3, 3)));
    EXPECT_EQ(EsborraEnviamentsFinsA(Empresa(), QDate(2026, 3, 3)), 1);
    EXPECT_FALSE(HiHaTrameses(Empresa()));
}

// Goes through the whole path: the name is written as an XML document in the settings, read back
// by the program and read again by an outside parser, so an error made alike in writing and
// reading would still show.
TEST_P(EnviamentsBD, CarrierNameIsStoredAsXmlAndReadBackWithoutEntities)
{
    // The signs < > & have to be escaped in XML, and the Ñ shows whether the encoding is right.
    const QString nom = U("Transportes <Ñ> & Hijos");
    GravaNomAgencia(&context, 5, nom);
    EXPECT_EQ(NomAgencia(&context, U("5")), nom);
    // "5" and "05" lead to the same identifier, LNEE05, so both find the name saved for number 5.
    EXPECT_EQ(NomAgencia(&context, U("05")), nom);
    EXPECT_EQ(NomAgencia(&context, U("6")), QString());
    EXPECT_EQ(NomAgencia(&context, QString()), QString());
    // The stored document, read by a Debian tool.
    std::unique_ptr<QBuffer> b;
    // Has to be fatal: the buffer is filled only if the setting exists, and its content is used
    // below.
    ASSERT_TRUE(LlegeixConfiguracioStream(3, U("LNEE05"), QString(), &context, b));
    QTemporaryDir dir;
    QFile f(dir.filePath(U("lnee05.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b->data());
    // Closed before the tool starts, so that everything written has reached the disk.
    f.close();
    QProcess p;
    p.start(U("xmllint"), {U("--xpath"), U("string(/dlgcfg/NOMBRE_AGENCIA)"), f.fileName()});
    // It is also false when the program cannot be started, so this test fails where xmllint is not
    // installed.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The string() expression gives the text with its entities resolved, and the tool ends it with
    // a line break, hence the trim.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), nom);
    // A document with an external entity is never expanded: no name.
    QBuffer hostil;
    // Apart from the entity the document is valid, with the right root and an accepted version, so
    // the empty name can only come from how the entity is treated.
    hostil.setData("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                   "<dlgcfg><version>72.A</version><NOMBRE_AGENCIA>&x;</NOMBRE_AGENCIA></dlgcfg>");
    // The buffer must be open for reading, since the function takes the document from it as a
    // stream.
    hostil.open(QIODevice::ReadOnly);
    GravaConfiguracioStream(3, U("LNEE06"), QString(), &context, hostil);
    EXPECT_EQ(NomAgencia(&context, U("6")), QString());
    // An empty name removes the setting.
    GravaNomAgencia(&context, 5, QString());
    EXPECT_EQ(NomAgencia(&context, U("5")), QString());
}

// Covers only the tests on the database fixture. The plain tests at the top need no instantiation
// and run once.
EMPRESA_PROVA_MOTORS(EnviamentsBD);

}  // namespace
