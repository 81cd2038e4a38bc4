/*
 * Tests the card, cash-machine and loyalty payment code, first as pure text functions and then
 * against simulated peers. The fixture writes a device's settings into files under the test root
 * or into user X's row, and Reinicia drops the devices held from before, so that the next fetch
 * builds one from the current settings. A charge then travels to a TCP peer, an exchange folder,
 * an in-process server, a scripted library or an HTTPS service, and the test compares the result
 * with the recorded requests. Messages and receipts come back through hooks that append to the
 * fixture's lists. The last test sends whole collections through payment methods and checks which
 * device receives each one.
 */
#include "EmpresaProva.h"
#include "PeersCobrament.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.RebutsTarja.h"
#include "Z72.TPV.Sermepa.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <dlfcn.h>
#include <sys/inotify.h>
#include <unistd.h>

using empresaprova::EmpresaProva;
using testsupport::AccioPeer;
using testsupport::CaixoFitxers;
using testsupport::PeerPagament;
using testsupport::ServeiTarjaUrbana;

namespace {

// Money counts ten-thousandths and the devices count cents, so M(1250) is 125000 units, or 12.50.
// Tests call Money::fromUnits directly when they need a fraction of a cent.
Money M(qint64 centims) { return Money::fromUnits(centims * 100); }

// ---- Record layouts and texts of the protocols ----

TEST(ProtocolsCobrament, CardServiceRequestRecord)
{
    // Both codes are shorter than their ten-character fields, so the checks below also prove that
    // they are padded on the right.
    tZ72ConfiguracioPayTef c;
    c.CodigoLector = QStringLiteral("L1");
    c.TCOD = QStringLiteral("T9");
    const struct {
        qint64 unitats;
        QString referencia;
        char tipus;
        const char* centims;
    } casos[] = {
        {125000, QStringLiteral("REF 1"), 'V', "0000001250"},
        {-30000, QStringLiteral("R"), 'D', "0000000300"},
        // Half away from zero at two decimals.
        {12350, QStringLiteral("X"), 'V', "0000000124"},
        {-12350, QStringLiteral("X"), 'D', "0000000124"},
        {12349, QStringLiteral("X"), 'V', "0000000123"},
        {10000, QString(100, u'Z'), 'V', "0000000100"},
    };
    // The slices checked here cover the record without gaps: 7 + 1 + 10 + 134 + 10 + 84 + 10 =
    // 256. A field that changes its width shifts every field after it.
    for (const auto& cas : casos) {
        const QByteArray r = ComandaPayTef(c, Money::fromUnits(cas.unitats), cas.referencia);
        SCOPED_TRACE(r.toStdString());
        ASSERT_EQ(r.size(), 256);
        EXPECT_EQ(r.left(7), "#EMV01#");
        // The sign travels only in this letter, V for a charge and D for a refund. The amount
        // field holds the absolute value, so -30000 units gives D and 0000000300.
        EXPECT_EQ(r.at(7), cas.tipus);
        EXPECT_EQ(r.mid(8, 10), "L1        ");
        EXPECT_EQ(r.mid(18, 134), QByteArray(134, ' '));
        EXPECT_EQ(r.mid(152, 10), cas.centims);
        // A reference longer than 84 characters is cut, as the one of 100 Z shows. Without the cut
        // it would run into the last field at 246.
        EXPECT_EQ(r.mid(162, 84), cas.referencia.left(84).toLatin1().leftJustified(84, ' '));
        EXPECT_EQ(r.mid(246, 10), "T9        ");
    }
}

// Both lists are read by index from 0, and the first index past the end gives null, so a caller
// can stop there without knowing the count.
TEST(ProtocolsCobrament, GatewaysOfferedToTheSettingsList)
{
    EXPECT_NE(dynamic_cast<tZ72TarjaCreditSermepa*>(tZ72TarjaCredit::EnumeraClassePasarela(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<tZ72TarjaCreditPayTef*>(tZ72TarjaCredit::EnumeraClassePasarela(1).get()), nullptr);
    EXPECT_EQ(tZ72TarjaCredit::EnumeraClassePasarela(2), nullptr);
    for (int i = 0; i < 6; ++i) {
        auto p = tZ72TarjaFidelitzacio::EnumeraClassePasarela(i);
        auto* u = dynamic_cast<tZ72TarjaFidelitzacioTarjaUrbana*>(p.get());
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->Codi(), QStringLiteral("MTU0%1").arg(i + 1));
        // Name texts lie two numbers apart: index 0 uses 6940, index 1 uses 6942 and index 5 uses
        // 6950. A new entry in the list has to keep this spacing.
        EXPECT_EQ(u->LangNomTarjeta(), 6940 + 2 * i);
    }
    EXPECT_EQ(tZ72TarjaFidelitzacio::EnumeraClassePasarela(6), nullptr);
}

TEST(ProtocolsCobrament, SettingsTexts)
{
    // All five fields are filled and differ from the defaults tested below, so a field read from
    // the wrong place shows up.
    const tZ72ConfiguracioPayTef p = InterpretaConfiguracioPayTef(QStringLiteral("LEC,TER,n,10.0.0.5,9100"));
    EXPECT_EQ(p.CodigoLector, "LEC");
    EXPECT_EQ(p.TCOD, "TER");
    EXPECT_FALSE(p.Imprimir);
    EXPECT_EQ(p.IP, "10.0.0.5");
    EXPECT_EQ(p.Port, 9100);
    // Empty or missing fields keep the defaults.
    const tZ72ConfiguracioPayTef d = InterpretaConfiguracioPayTef(QStringLiteral("LEC,,,"));
    EXPECT_TRUE(d.Imprimir);
    EXPECT_EQ(d.IP, "127.0.0.1");
    EXPECT_EQ(d.Port, 8888);

    // A filled third field selects merchant mode, where the first two fields are merchant and
    // terminal. The same two places mean user and password when the third is empty.
    const tZ72ConfiguracioSermepa comerc = InterpretaConfiguracioSermepa(QStringLiteral("COM1,T2,CLAVE"));
    EXPECT_EQ(comerc.Comercio, "COM1");
    EXPECT_EQ(comerc.Terminal, "T2");
    EXPECT_EQ(comerc.ClaveFirma, "CLAVE");
    // Three fields with an empty third: user and password.
    const tZ72ConfiguracioSermepa usuari = InterpretaConfiguracioSermepa(QStringLiteral("pep,secret,"));
    EXPECT_TRUE(usuari.Comercio.isEmpty());
    EXPECT_EQ(usuari.Usuari, "pep");
    EXPECT_EQ(usuari.Password, "secret");
}

TEST(ProtocolsCobrament, CashMachineCommandsAndAnswers)
{
    // A positive amount builds the #C# command and a negative one the #P# command, which carries
    // the amount without its sign.
    EXPECT_EQ(tZ72CaixoEfectiuCashLogy::ComandaCobrament(M(1250)), "#C#00001#1#1250#0#0#0#0#1#1#1#1");
    EXPECT_EQ(tZ72CaixoEfectiuCashLogy::ComandaCobrament(-M(1250)), "#P#1250#1#1#0");
    // 125050 units are 1250.5 cents. This command keeps the half cent, whereas the card service's
    // record rounds to whole cents.
    EXPECT_EQ(tZ72CaixoEfectiuCashLogy::ComandaCobrament(Money::fromUnits(125050)), "#C#00001#1#1250.5#0#0#0#0#1#1#1#1");
    // A zero amount has no command: the empty result tells the caller that there is nothing to
    // send.
    EXPECT_TRUE(tZ72CaixoEfectiuCashLogy::ComandaCobrament(Money()).isEmpty());
    // The name gets a leading V and upper case. From ab_1.0 the underscore and the .0 disappear,
    // while the dash in x-9 stays.
    EXPECT_EQ(tZ72CaixoEfectiuCashDro::NomIntercanvi(QStringLiteral("ab_1.0")), "VAB1");
    EXPECT_EQ(tZ72CaixoEfectiuCashDro::NomIntercanvi(QStringLiteral("x-9")), "VX-9");

    // The tags are matched without regard to case and may follow each other with or without a line
    // break, so this sample mixes both forms. The amounts are whole cents.
    const tZ72RespostaKOCashDro ko = LlegeixRespostaKOCashDro(
        "<ImporteTransaccion>1000</ImporteTransaccion>\r\n<importecobrado>500</importecobrado><importecambio>0"
        "</importecambio><mensajeerror>Sin cambio</mensajeerror>");
    EXPECT_EQ(ko.ImportTransaccio, M(1000));
    EXPECT_EQ(ko.ImportCobrat, M(500));
    EXPECT_EQ(ko.ImportCanvi, Money());
    EXPECT_EQ(ko.MissatgeError, "Sin cambio");

    // The total comes first and the part paid with the card second. The charge at the end of the
    // city-card test must produce these same two values.
    EXPECT_EQ(CosVendaTarjaUrbana(M(2500), M(1000)), "import=2500&evs_pagats=1000");
    // The mask keeps the spacing and the last four digits, so the text has the same length as
    // before.
    EXPECT_EQ(EmmascaraTarja(QStringLiteral("4242 4242 4242 4242")), "**** **** **** 4242");
    // In a log line every card-like number is masked; short numbers stay.
    EXPECT_EQ(EmmascaraNumerosTarja(QStringLiteral("<pan>4000123412341234</pan> op 0000000077 T-12")),
              "<pan>************1234</pan> op 0000000077 T-12");
}

// The second result is filled for every readable answer, not just for an authorised one: the
// denied sample yields 190, and the two undefined ones still yield their authorisation.
TEST(ProtocolsCobrament, LibraryAnswers)
{
    const struct {
        const char* fitxer;
        tZ72TarjaCreditResultatCobrament resultat;
        const char* autoritzacio;
    } casos[] = {
        {"autorizada.xml", tZ72tcrc_Autoritzada, "A81234"},
        {"denegada.xml", tZ72tcrc_Denegada, "190"},
        {"no_final.xml", tZ72tcrc_ResultatIndefinit, "A81235"},
        {"sin_estado.xml", tZ72tcrc_ResultatIndefinit, "A81236"},
    };
    for (const auto& cas : casos) {
        QFile f(testsupport::SourceDir() + QStringLiteral("/tests/devices/tpvpc/") + QLatin1String(cas.fitxer));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << cas.fitxer;
        // The samples are well-formed XML as the library writes it.
        QProcess xmllint;
        // Needs the xmllint program on the path. If it cannot start, waitForFinished returns false
        // and the test stops here.
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), f.fileName()});
        ASSERT_TRUE(xmllint.waitForFinished(10000));
        EXPECT_EQ(xmllint.exitCode(), 0) << cas.fitxer;
        QString autoritzacio;
        EXPECT_EQ(InterpretaRespostaSermepa(f.readAll(), autoritzacio), cas.resultat) << cas.fitxer;
        EXPECT_EQ(autoritzacio, QLatin1String(cas.autoritzacio)) << cas.fitxer;
    }
    QString a;
    // XML that breaks off counts as undefined, not as denied, because a truncated answer says
    // nothing about whether the charge went through.
    EXPECT_EQ(InterpretaRespostaSermepa("<respuesta><Operaciones>", a), tZ72tcrc_ResultatIndefinit);
}

// ---- The devices against simulated peers ----

// A 256-character answer record of the card service.
QByteArray RespostaPayTef(char resultat, const QByteArray& autoritzacio, const QByteArray& textError = {})
{
    // Starts from 256 blanks, so that fields a test does not set read as empty and the record
    // keeps its full length.
    QByteArray r(256, ' ');
    // Positions count from 1, so posa(62, ...) starts at index 61. As many bytes are replaced as
    // are written, which leaves the length unchanged, and an empty value changes nothing.
    auto posa = [&r](int posicio, const QByteArray& valor) { r.replace(posicio - 1, valor.size(), valor); };
    posa(9, "BAR CENTRAL");
    posa(29, "T0001");
    posa(39, "14122026");
    posa(47, "1503");
    // This index counts from 0, unlike the positions given to posa, so the result letter stands at
    // position 51. The collection test reads it back with at(50).
    r[50] = resultat;
    posa(62, autoritzacio);
    // Amount, date and time here are the raw forms of what the receipt test looks for: 0000001250
    // is printed as 12,50, 14122026 as 14.12.26 and 1503 as 15.03.
    posa(72, "0000000077");
    posa(92, "0000001250");
    posa(102, "4242424242424242");
    posa(123, textError);
    posa(173, "O");
    return r;
}

// What the devices asked the cashier.
struct Missatge {
    QString Texte;
    int Tipus;
    // A bit mask of the buttons offered, so test it with & and not for equality.
    int Botons;
};

// Fixture for the device tests. It replaces the program's dialogs and printing with recorders, and
// its helpers write the settings that decide which device the program picks. Hooks, timeouts and
// devices are shared by the whole process, so whatever SetUp changes must be undone in TearDown.
class Dispositius : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a failed ASSERT in the base class only leaves the base method, so it has to be
        // checked here before the database or the root folder is used. GoogleTest still calls
        // TearDown afterwards.
        if (IsSkipped() || HasFatalFailure())
            return;
        Reinicia();
        // The program's own texts, so that messages read as the cashier sees them.
        ASSERT_TRUE(InstallaIdiomes(testsupport::SourceDir() + QStringLiteral("/data/lang/"), QStringLiteral("VQ"), 1));
        // Records each message and answers at once. A message with a Yes button is a question and
        // gets the answer the test has set; all others get OK.
        HooksCobrament().Missatge = [this](const QString& t, int tipus, int botons, const QString&) {
            fMissatges << Missatge{t, tipus, botons};
            if (botons & BotoDispositiuSi)
                return fRespostaPregunta;
            return RespostaOK;
        };
        // Notes layout and copy as one text, for example tPayTefImpressio:#CLIENTE#, and the card
        // number in a parallel list. Nothing is printed.
        HooksCobrament().ImprimeixRebut = [this](const QString& definicio, const tZ72Opcions& o) {
            fRebuts << definicio + u':' + o.fBuscaValorOpcio(QStringLiteral("#EJEMPLAR#")).toString();
            fNumerosRebut << o.fBuscaValorOpcio(QStringLiteral("numerotarjeta")).toString();
        };
        // Silent peers are part of the tests, so the waits are set here to keep such a case from
        // holding up the run.
        SetTempsEsperaPayTef(1500);
        SetTempsEsperaCashLogy(1500);
        SetTempsEsperaTarjaUrbana(5000);
    }
    // Undoes SetUp in reverse order of need: devices first, while hooks, texts and database still
    // exist, and the base class last.
    void TearDown() override
    {
        Reinicia();
        // The hooks hold a pointer to this fixture, which is destroyed after the test. Left in
        // place, they would write into freed memory when the next test shows a message.
        HooksCobrament() = tZ72HooksCobrament();
        SetTempsEsperaPayTef(0);
        SetTempsEsperaCashLogy(0);
        SetTempsEsperaTarjaUrbana(0);
        Idioma().TancaLlibreria();
        EmpresaProva::TearDown();
    }
    // Ends the current card gateway, loyalty gateway and cash machine. A test that changes
    // settings calls this before fetching a device, since otherwise it could get the one built
    // from the old settings.
    static void Reinicia()
    {
        tZ72TarjaCredit::Finalitza();
        tZ72TarjaFidelitzacio::Finalitza();
        tZ72CaixoEfectiu::Finalitza();
    }
    // Sets columns of user X's row and reloads it as the logged-in user's.
    void Usuari(const QString& assignacions)
    {
        // The assignments become part of the SQL text, so this suits fixed literals. Values with
        // quotes or of unknown content go through UsuariValor, which binds them.
        dal::Connection& comu = context.ConnexioComu();
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET ") + assignacions + QStringLiteral(" WHERE U_CODIGO = 'X'")))
            << comu.LastError().message.toStdString();
        ASSERT_TRUE(comu.Commit());
        // The context works from its own copy of the row, so without this reload the program would
        // still see the old values. An ASSERT in a helper leaves only the helper; the calling test
        // goes on.
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    }
    void UsuariValor(const QString& columna, const QString& valor)
    {
        dal::Connection& comu = context.ConnexioComu();
        {
            // Only the value is bound; the column name is pasted into the statement and must be a
            // literal. The block destroys the query before the commit.
            dal::Query q(comu, QStringLiteral("UPDATE USUARIOS SET ") + columna + QStringLiteral(" = :V WHERE U_CODIGO = 'X'"));
            q.SetParam(QStringLiteral("V"), valor);
            ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
        }
        ASSERT_TRUE(comu.Commit());
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    }
    // Returns the first column of the first row, trimmed. A query that fails and one without rows
    // both give an empty text, so a test that expects emptiness should not rely on this alone.
    QString ValorComu(const QString& sql)
    {
        dal::Connection& comu = context.ConnexioComu();
        QString v;
        {
            dal::Query q(comu, sql);
            if (q.Open() && !q.Eof())
                v = q.Value(0).toString().trimmed();
        }
        // Ends the read as well, so that no transaction stays open while the program writes the
        // same row.
        comu.Commit();
        return v;
    }
    // Sets up the file-exchange machine: creates both folders under the test root, then writes the
    // file that names them, requests on the first line and answers on the second.
    void CashDro(const QString& peticio, const QString& resposta)
    {
        QDir().mkpath(root.file(peticio));
        QDir().mkpath(root.file(resposta));
        QFile f(root.file(QStringLiteral("Z72CASHDRO.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((peticio + QStringLiteral("\r\n") + resposta + QStringLiteral("\r\n")).toLatin1());
    }
    // Sets up the TCP machine, whose file holds just the port on one line. Opening it for writing
    // replaces the port of an earlier peer.
    void CashLogy(quint16 port)
    {
        QFile f(root.file(QStringLiteral("Z72CASHLOGY.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(port) + "\r\n");
    }
    // Points user X at a card service on this port. The code goes into the row in plain form and
    // the settings through the program's own encryption. The third field decides on receipts: S
    // prints them, N does not.
    void PayTef(quint16 port, const QString& impressio = QStringLiteral("S"))
    {
        Usuari(QStringLiteral("U_LTC_COD = 'MPAYTEF'"));
        ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTC_CFG"),
                                             QStringLiteral("LEC01,TER01,%1,127.0.0.1,%2").arg(impressio).arg(port)));
    }
    QList<Missatge> fMissatges;
    // Answer given to questions with a Yes button. It starts as No, so a test that wants an
    // unknown charge confirmed must say so.
    int fRespostaPregunta = RespostaNo;
    // Both lists grow together in the print hook, so entry i of one belongs to entry i of the
    // other.
    QStringList fRebuts, fNumerosRebut;
};

// The same fixture under a second name, because GoogleTest instantiates parameters by fixture
// name: tests of this class run through EMPRESA_PROVA_MOTORS, those of the base with the embedded
// engine alone.
class DispositiusPerMotor : public Dispositius {};

// The card service: each answer and each failure of the peer, with what the gateway answers and
// what the cashier is shown.
TEST_P(Dispositius, CardServiceAgainstItsPeer)
{
    // The two cases without an answer differ in the last flag of AccioPeer: true leaves the
    // connection open and silent, false closes it. Both must end as undefined, since the request
    // had already been sent.
    const struct {
        const char* nom;
        AccioPeer accio;
        tZ72TarjaCreditResultatCobrament resultat;
        const char* autoritzacio;
        const char* missatge;  // part of the one message shown, or nullptr
    } casos[] = {
        {"authorised", {RespostaPayTef('A', "AUT0012345")}, tZ72tcrc_Autoritzada, "AUT0012345", "AUT0012345"},
        {"denied", {RespostaPayTef('D', "")}, tZ72tcrc_Denegada, "", nullptr},
        {"failed", {RespostaPayTef('F', "", "TARJETA CADUCADA")}, tZ72tcrc_Fallida, "", "TARJETA CADUCADA"},
        {"silent", {QByteArray(), true, true}, tZ72tcrc_ResultatIndefinit, "", nullptr},
        {"closes without answer", {QByteArray(), true, false}, tZ72tcrc_ResultatIndefinit, "", nullptr},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.nom);
        fMissatges.clear();
        fRebuts.clear();
        // Built with 256, the length of a request record. The handler refers to the current case,
        // which is valid because the peer lives no longer than this round of the loop.
        PeerPagament peer(256, [&cas](const QByteArray&) { return cas.accio; });
        PayTef(peer.Port());
        // Each round has a new peer on a new port, so the gateway from the round before must go.
        Reinicia();
        tZ72TarjaCredit* pasarela = tZ72TarjaCredit::RetornaClassePasarelaAUsar();
        ASSERT_NE(pasarela, nullptr);
        // Starts with an old value to prove that every outcome overwrites it. A denied charge must
        // not leave an earlier authorisation behind.
        QString autoritzacio = QStringLiteral("vell");
        EXPECT_EQ(pasarela->CobraAmbOpEnpro(M(1250), M(2000), QStringLiteral("T-000123"), autoritzacio), cas.resultat);
        EXPECT_EQ(autoritzacio, QLatin1String(cas.autoritzacio));
        // Exactly one request, even after silence. Repeating it on its own could charge the card
        // twice.
        ASSERT_EQ(peer.Peticions().size(), 1);
        const QByteArray peticio = peer.Peticions().first();
        EXPECT_EQ(peticio.size(), 256);
        EXPECT_EQ(peticio.mid(8, 10), "LEC01     ");
        // The record carries the first amount, 12.50, and not the 20.00 passed as second argument.
        EXPECT_EQ(peticio.mid(152, 10), "0000001250");
        EXPECT_EQ(peticio.mid(162, 8), "T-000123");
        // A denial and an undefined result show nothing here; the gateway leaves it to its caller
        // to react. The other outcomes show a single message.
        if (cas.missatge) {
            ASSERT_EQ(fMissatges.size(), 1);
            EXPECT_TRUE(fMissatges.first().Texte.contains(QLatin1String(cas.missatge))) << fMissatges.first().Texte.toStdString();
        } else {
            EXPECT_TRUE(fMissatges.isEmpty());
        }
        if (cas.resultat == tZ72tcrc_Autoritzada) {
            // Merchant copy first, then the customer's; the card number never printed whole.
            EXPECT_EQ(fRebuts, (QStringList{QStringLiteral("tPayTefImpressio:#COMERCIO#"),
                                            QStringLiteral("tPayTefImpressio:#CLIENTE#")}));
            EXPECT_EQ(fNumerosRebut.last(), "************4242");
        }
    }
    // Nothing listening: an error with the connection's error text; nothing was sent.
    fMissatges.clear();
    PayTef(testsupport::PortTancat());
    Reinicia();
    QString autoritzacio;
    // Error and not undefined: no connection was made, so it is certain that no charge took place.
    EXPECT_EQ(tZ72TarjaCredit::RetornaClassePasarelaAUsar()->CobraAmbOpEnpro(M(500), M(500), QStringLiteral("R"), autoritzacio),
              tZ72tcrc_Error);
    EXPECT_EQ(fMissatges.size(), 1);
}

// The card service's settings are stored encrypted; a value under the old transform is read
// once and written back encrypted. "n" as third field prints no receipt.
TEST_P(Dispositius, CardSettingsAreKeptEncrypted)
{
    PeerPagament peer(256, [](const QByteArray&) { return AccioPeer{RespostaPayTef('A', "AUT1")}; });
    const QString pla = QStringLiteral("LEC01,TER01,n,127.0.0.1,%1").arg(peer.Port());
    // Stored with blanks and in lower case to check that the gateway is still found.
    UsuariValor(QStringLiteral("U_LTC_COD"), QStringLiteral(" mpaytef "));
    // Written directly into the column under the old transform, bypassing
    // GravaConfiguracioSecreta, which would encrypt it.
    UsuariValor(QStringLiteral("U_LTC_CFG"), TransformaClauServidor(pla));
    QString autoritzacio;
    ASSERT_NE(tZ72TarjaCredit::RetornaClassePasarelaAUsar(), nullptr);
    // Reaching the peer proves that the old form was read correctly, because the port is part of
    // that value.
    EXPECT_EQ(tZ72TarjaCredit::RetornaClassePasarelaAUsar()->CobraAmbOpEnpro(M(100), M(100), QStringLiteral("R"), autoritzacio),
              tZ72tcrc_Autoritzada);
    EXPECT_TRUE(fRebuts.isEmpty());
    // Read from the database and not from the context, to see what was really stored after the
    // first use.
    const QString desat = ValorComu(QStringLiteral("SELECT U_LTC_CFG FROM USUARIOS WHERE U_CODIGO = 'X'"));
    EXPECT_TRUE(EsSecretXifrat(desat)) << desat.toStdString();
    EXPECT_FALSE(desat.contains(QLatin1String("LEC01")));
    // The round trip gives the same plain text, so the conversion lost nothing.
    EXPECT_EQ(LlegeixConfiguracioSecreta(QStringLiteral("U_LTC_CFG")), pla);
    // Bound to its user and column: copied into the loyalty column it does not decrypt.
    UsuariValor(QStringLiteral("U_LTF_CFG"), desat);
    EXPECT_TRUE(LlegeixConfiguracioSecreta(QStringLiteral("U_LTF_CFG")).isEmpty());
}

// The file-exchange machine: paid, partly paid, cancelled.
TEST_P(Dispositius, FileExchangeCashMachine)
{
    CashDro(QStringLiteral("CASH/IN"), QStringLiteral("CASH/OUT"));
    const QString in = root.file(QStringLiteral("CASH/IN/"));
    const QString out = root.file(QStringLiteral("CASH/OUT/"));
    tZ72CaixoEfectiu* caixo = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString());
    ASSERT_NE(dynamic_cast<tZ72CaixoEfectiuCashDro*>(caixo), nullptr);
    // The path ends with a slash, and the code below appends file names to it directly.
    EXPECT_EQ(tZ72CaixoEfectiuCashDro::CarpetaPeticio(), in);
    {
        // The request reaches its name whole: nothing is ever written under the name the machine
        // reads, the name only appears (moved or linked in) with its bytes.
        const int avisos = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(avisos, 0);
        // The watch has to exist before the charge starts, since inotify reports nothing that
        // happened earlier.
        ASSERT_GE(inotify_add_watch(avisos, QFile::encodeName(in).constData(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
        CaixoFitxers maquina(in, out, QStringLiteral("VX"), QStringLiteral(".OK"), "<ok/>");
        // 75500 units are 7.55, which the request file gives as 755 cents on its first line.
        EXPECT_EQ(caixo->Cobra(Money::fromUnits(75500)), tZ72cerc_Ok);
        EXPECT_EQ(maquina.Peticio(), "755\r\n0\r\n");
        EXPECT_TRUE(fMissatges.isEmpty());
        // The kernel writes event structures into this buffer and the loop reads them in place, so
        // it needs their alignment.
        alignas(inotify_event) char bloc[8192];
        quint32 sobreElNom = 0;
        // The descriptor does not block: once the queue is empty, read returns -1 and the loop
        // ends.
        for (ssize_t n; (n = ::read(avisos, bloc, sizeof bloc)) > 0;)
            for (char* p = bloc; p < bloc + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // Events without a file name have length 0, so the name is looked at only after
                // that check.
                if (e->len && qstrcmp(e->name, "VX.txt") == 0)
                    sobreElNom |= e->mask;
                // Events vary in size: the length counts the name with its padding, and the next
                // event begins right after it.
                p += sizeof(inotify_event) + e->len;
            }
        ::close(avisos);
        EXPECT_NE(sobreElNom & (IN_CREATE | IN_MOVED_TO), 0u);
        EXPECT_EQ(sobreElNom & IN_MODIFY, 0u);
    }
    {
        // Clears away a request left by the charge above, so that this one starts with an empty
        // name.
        QFile::remove(in + QStringLiteral("VX.txt"));
        // Half taken: the cashier is told what was taken and the charge is not complete.
        CaixoFitxers maquina(in, out, QStringLiteral("VX"), QStringLiteral(".KO"),
                             "<importetransaccion>1000</importetransaccion>\n<importecobrado>500</importecobrado>"
                             "<importecambio>0</importecambio>");
        // The machine asked for 10.00 and took 5.00. The message must give the 5.00 taken and the
        // difference, 500 - 1000 = -500 cents, shown as -5.00.
        EXPECT_NE(caixo->Cobra(M(1000)), tZ72cerc_Ok);
        ASSERT_GE(fMissatges.size(), 1);
        EXPECT_TRUE(fMissatges.first().Texte.contains(QLatin1String("5.00"))) << fMissatges.first().Texte.toStdString();
        EXPECT_TRUE(fMissatges.first().Texte.contains(QLatin1String("-5.00")));
    }
    {
        // Cancelled before the machine took the request: the request is withdrawn.
        fMissatges.clear();
        QFile::remove(in + QStringLiteral("VX.txt"));
        // No simulated machine runs in this block, so the request stays untaken. The charge calls
        // the event hook while it waits, and the third call cancels it through the active
        // progress, if there is one.
        int voltes = 0;
        HooksCobrament().ProcessaEsdeveniments = [&voltes] {
            if (++voltes == 3 && ProgresActiu())
                ProgresActiu()->Cancela();
        };
        EXPECT_EQ(caixo->Cobra(M(300)), tZ72cerc_UsuariHaCancelat);
        EXPECT_FALSE(QFile::exists(in + QStringLiteral("VX.txt")));
        // The hook refers to a local counter, so it must be removed before the block ends.
        HooksCobrament().ProcessaEsdeveniments = nullptr;
    }
}

// The TCP machine: its answers, an unexpected answer, silence.
TEST_P(Dispositius, TcpCashMachine)
{
    // WR alone does not mean failure: #WR:LEVEL#3# is a warning after a completed charge, while
    // #WR0123# is an error whose code the cashier must see. An unknown answer counts as cancelled
    // and silence as not paid.
    const struct {
        const char* resposta;
        tZ72CaixoEfectiuResultatCobrament resultat;
        const char* missatge;
    } casos[] = {
        {"#0#", tZ72cerc_Ok, nullptr},
        {"#WR:LEVEL#3#", tZ72cerc_Ok, nullptr},
        {"#WR0123#", tZ72cerc_NoOk, "0123"},
        {"??", tZ72cerc_UsuariHaCancelat, nullptr},
        {"", tZ72cerc_NoOk, nullptr},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.resposta);
        fMissatges.clear();
        Reinicia();
        PeerPagament peer(0, [&cas](const QByteArray& p) {
            // The first request, #I#, succeeds in every case, so that the case's answer is the
            // reply to the charge.
            if (p == "#I#")
                return AccioPeer{"#0#", true, false};
            // The last flag is true just for the empty answer, which keeps the connection open
            // without a word and makes the device run into its timeout.
            return AccioPeer{QByteArray(cas.resposta), true, *cas.resposta == 0};
        });
        CashLogy(peer.Port());
        tZ72CaixoEfectiu* caixo = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString());
        ASSERT_NE(dynamic_cast<tZ72CaixoEfectiuCashLogy*>(caixo), nullptr);
        EXPECT_EQ(caixo->Cobra(M(1250)), cas.resultat);
        const QList<QByteArray> peticions = peer.Peticions();
        // After Reinicia a charge takes two requests, #I# and then the command. The collection
        // test counts on the same pair.
        ASSERT_EQ(peticions.size(), 2);
        EXPECT_EQ(peticions[0], "#I#");
        EXPECT_EQ(peticions[1], "#C#00001#1#1250#0#0#0#0#1#1#1#1");
        if (cas.missatge) {
            ASSERT_FALSE(fMissatges.isEmpty());
            EXPECT_TRUE(fMissatges.first().Texte.contains(QLatin1String(cas.missatge)));
        }
        // Whatever goes wrong, the cashier must hear of it, also in the cases that name no
        // particular text.
        if (cas.resultat != tZ72cerc_Ok) {
            EXPECT_FALSE(fMissatges.isEmpty());
        }
    }
}

// The automation-server machine has no server on this system: it says so and is not used; with
// a server (an in-process one) a refused charge offers Retry.
class ServidorProva : public tZ72ServidorCashKeepers {
public:
    // In these methods the returned bool says whether the call itself worked, and the reference
    // parameter carries its value. Here the calls work and at most the charge is refused.
    bool CodiError(qint16& c) override { c = 7; return true; }
    bool TextError(QString& t) override { t = QStringLiteral("Sin monedas"); return true; }
    bool Connecta(const QString& s) override { Servidor = s; return true; }
    bool Connectat(bool& c) override { c = true; return true; }
    // Refunds are noted as negative numbers, so that one list shows direction and amount in order.
    bool Retorna(int centims, bool& ok) override { Crides << -centims; ok = true; return true; }
    // Accepts less than 1000 cents and refuses the rest, so a test chooses the outcome by the
    // amount.
    bool Cobra(int centims, bool& ok) override { Crides << centims; ok = centims < 1000; return true; }
    bool BackOffice(bool& ok) override { ok = true; return true; }
    // Static because the device owns the server object, while the test reads the values without
    // having a pointer to it. Crides keeps its entries between tests and is cleared before use.
    static inline QString Servidor;
    static inline QList<int> Crides;
};

TEST_P(Dispositius, AutomationServerCashMachine)
{
    QFile f(root.file(QStringLiteral("Z72CASHKEEPERS.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("caixa1\r\n");
    f.close();
    // The file asks for this machine but no server can be created: the fetch gives null with one
    // message, and a charge reports that no machine is configured.
    EXPECT_EQ(tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString()), nullptr);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(CobraAmbCaixoEfectiu(M(100)), tZ72cerc_NoConfigurat);

    Reinicia();
    fMissatges.clear();
    ServidorProva::Crides.clear();
    // The factory must be in place before the fetch, because the device connects to its server
    // while it is being set up.
    CreaServidorCashKeepers() = [] { return std::unique_ptr<tZ72ServidorCashKeepers>(new ServidorProva); };
    tZ72CaixoEfectiu* caixo = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(QString());
    ASSERT_NE(caixo, nullptr);
    EXPECT_EQ(ServidorProva::Servidor, "caixa1");
    EXPECT_EQ(caixo->Cobra(Money::fromUnits(55550)), tZ72cerc_Ok);
    EXPECT_EQ(caixo->Cobra(-M(300)), tZ72cerc_Ok);
    // 55550 units are 555.5 cents and are rounded up to 556, since the server takes whole cents.
    // The refund goes through Retorna and is noted as -300.
    EXPECT_EQ(ServidorProva::Crides, (QList<int>{556, -300}));
    fRespostaPregunta = RespostaNo;
    // Replaces the recorder so that Retry is chosen whenever it is offered.
    HooksCobrament().Missatge = [this](const QString& t, int tipus, int botons, const QString&) {
        fMissatges << Missatge{t, tipus, botons};
        return (botons & BotoDispositiuReintentar) ? RespostaReintentar : RespostaOK;
    };
    // The device does not repeat the charge itself: it hands the wish to retry back to its caller.
    EXPECT_EQ(caixo->Cobra(M(2000)), tZ72cerc_Reintentar);
    ASSERT_EQ(fMissatges.size(), 1);
    EXPECT_TRUE(fMissatges.first().Texte.contains(QLatin1String("Sin monedas")));
    // The factory outlives the test, so it goes back to one that gives no server.
    CreaServidorCashKeepers() = [] { return std::unique_ptr<tZ72ServidorCashKeepers>(); };
}

// The card-terminal library: loaded by its path, each scripted answer, the callback from the
// library's own thread in asynchronous mode.
class LlibreriaProva {
public:
    // Loading the same path twice gives the same instance of a library, so the script set through
    // this handle is the one the gateway meets when it loads the library itself.
    LlibreriaProva() : fHandle(dlopen(QUORVA_FAKE_TPVPC, RTLD_NOW | RTLD_LOCAL)) {}
    ~LlibreriaProva()
    {
        if (fHandle)
            dlclose(fHandle);
    }
    // Sets the XML of the next answers, the code the operation returns and the code the start
    // returns. It needs a loaded library, so check fHandle first; the cast must match the
    // library's own signature.
    void Guio(const QByteArray& xml, int resultatOperacio, int resultatInici = 0)
    {
        using F = void (*)(const char*, int, int);
        reinterpret_cast<F>(dlsym(fHandle, "fake_tpvpc_guio"))(xml.constData(), resultatOperacio, resultatInici);
    }
    // Returns the library's log of calls with their arguments. The buffer is filled with zeros, so
    // it reads as empty text if nothing is written.
    QString Crides()
    {
        using F = int (*)(char*, int);
        QByteArray b(8192, '\0');
        reinterpret_cast<F>(dlsym(fHandle, "fake_tpvpc_crides"))(b.data(), b.size());
        return QString::fromLatin1(b.constData());
    }
    // Null when loading failed; dlerror then gives the reason.
    void* fHandle;
};

// An unreadable sample gives an empty array, which the test checks before it uses it.
QByteArray Mostra(const char* nom)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/devices/tpvpc/") + QLatin1String(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(Dispositius, CardTerminalLibrary)
{
    LlibreriaProva lib;
    ASSERT_NE(lib.fHandle, nullptr) << dlerror();
    {
        // The block ends the settings object, which writes the file before the program reads it.
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("TarjaCredit/LlibreriaTPVPC"), QStringLiteral(QUORVA_FAKE_TPVPC));
    }
    Usuari(QStringLiteral("U_LTC_COD = 'MSERMEPA'"));
    ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTC_CFG"), QStringLiteral("COM1,T2,CLAVEFIRMA")));
    // In the last case the XML says authorised but the call returns 17. The failed call wins, so
    // the result is undefined and no receipt is printed.
    const struct {
        const char* nom;
        QByteArray xml;
        int resultatCrida;
        tZ72TarjaCreditResultatCobrament resultat;
        int rebuts;
    } casos[] = {
        {"authorised", Mostra("autorizada.xml"), 0, tZ72tcrc_Autoritzada, 2},
        {"denied", Mostra("denegada.xml"), 0, tZ72tcrc_Denegada, 0},
        {"not final", Mostra("no_final.xml"), 0, tZ72tcrc_ResultatIndefinit, 0},
        {"no estado", Mostra("sin_estado.xml"), 0, tZ72tcrc_ResultatIndefinit, 0},
        {"call failed", Mostra("autorizada.xml"), 17, tZ72tcrc_ResultatIndefinit, 0},
    };
    for (bool asinc : {false, true}) {
        for (const auto& cas : casos) {
            SCOPED_TRACE(std::string(cas.nom) + (asinc ? " async" : " sync"));
            ASSERT_FALSE(cas.xml.isEmpty());
            Reinicia();
            // The mode is set after the old gateway has gone and before the new one is created, so
            // that the whole charge runs in one mode.
            ForcaModusAsincSermepa(asinc);
            lib.Guio(cas.xml, cas.resultatCrida);
            fRebuts.clear();
            QStringList textos;
            // Takes the place of the progress window: runs the operation at once on the calling
            // thread and keeps the texts that the window would have shown.
            HooksCobrament().OperacioEnProces = [&textos](const QVariant&, const QVariant&, bool,
                                                          const std::function<void(tZ72ProgresDispositiu&)>& proces) {
                struct P : tZ72ProgresDispositiu {
                    QStringList* t;
                    void PosaTexte(const QString& s) override { t->append(s); }
                } p;
                p.t = &textos;
                proces(p);
                return true;
            };
            tZ72TarjaCredit* pasarela = tZ72TarjaCredit::RetornaClassePasarelaAUsar();
            ASSERT_NE(dynamic_cast<tZ72TarjaCreditSermepa*>(pasarela), nullptr);
            QString autoritzacio;
            // Here 125000 units and M(1250) are the same amount, which the library receives as
            // 12.50.
            EXPECT_EQ(pasarela->CobraAmbOpEnpro(Money::fromUnits(125000), M(1250), QStringLiteral("T-77"), autoritzacio),
                      cas.resultat);
            EXPECT_EQ(fRebuts.size(), cas.rebuts);
            const QString crides = lib.Crides();
            // The asynchronous mode starts the operation with one call and fetches the result with
            // OperConsulta; the synchronous mode gets the answer from a single OperPinPad call.
            if (asinc) {
                EXPECT_TRUE(crides.contains(QLatin1String("OperPinPadExt(12.50,T-77,PAGO)"))) << crides.toStdString();
                EXPECT_TRUE(crides.contains(QLatin1String("OperConsulta((nil),(nil),T-77,15,15,PAGO,(nil),0)")))
                    << crides.toStdString();
                // The library's events reached the window through the main thread.
                EXPECT_TRUE(textos.contains(TexteDispositiu(6903)));
            } else {
                EXPECT_TRUE(crides.contains(QLatin1String("OperPinPad(12.50,T-77,PAGO,8191,8192)"))) << crides.toStdString();
            }
            // The hook refers to this round's list of texts, so it is removed before the list is
            // destroyed.
            HooksCobrament().OperacioEnProces = nullptr;
        }
    }
    // The mode is shared by the whole process, so it is put back before the checks that follow and
    // for later tests.
    ForcaModusAsincSermepa(false);
    Reinicia();
    // The library is started in merchant mode with the stored key.
    lib.Guio(Mostra("autorizada.xml"), 0);
    ASSERT_NE(tZ72TarjaCredit::RetornaClassePasarelaAUsar(), nullptr);
    EXPECT_TRUE(lib.Crides().contains(QLatin1String("Ini(COM1,T2,CLAVEFIRMA,,)")));
    // A library that does not start is not used; the cashier is told.
    Reinicia();
    fMissatges.clear();
    // The third value makes the start itself fail with code 5, so the fetch must give null and not
    // a gateway that cannot charge.
    lib.Guio(QByteArray(), 0, 5);
    EXPECT_EQ(tZ72TarjaCredit::RetornaClassePasarelaAUsar(), nullptr);
    EXPECT_EQ(fMissatges.size(), 1);
}

// The card receipts through the report engine, written to PDF and read back: the merchant copy,
// then the customer's, each from its layout.
QString TextPdf(const QString& pdf)
{
    // Needs the pdftotext program. Without it the text is empty, and the checks for the expected
    // words fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_P(Dispositius, CardReceiptsPrintMerchantThenCustomer)
{
    QStringList pdfs;
    // Replaces the recorder with real output: each copy goes through the report engine into its
    // own PDF. If a file cannot be opened, the ASSERT leaves only this lambda, the list stays
    // short and the size check fails.
    HooksCobrament().ImprimeixRebut = [&](const QString& definicio, const tZ72Opcions& o) {
        const QString pdf = root.file(QStringLiteral("rebut%1.pdf").arg(pdfs.size() + 1));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(ImprimeixCopiaRebutTarja(definicio, o, &f));
        f.close();
        pdfs << pdf;
    };
    // Called with a ready answer record, so no peer or gateway is involved.
    ImprimeixReciboPayTef(RespostaPayTef('A', "AUT0012345"));
    ASSERT_EQ(pdfs.size(), 2);
    const QString comerc = TextPdf(pdfs[0]);
    const QString client = TextPdf(pdfs[1]);
    EXPECT_TRUE(comerc.contains(QLatin1String("COPIA PARA EL COMERCIO"))) << comerc.toStdString();
    EXPECT_TRUE(client.contains(QLatin1String("COPIA PARA EL CLIENTE"))) << client.toStdString();
    for (const QString& t : {comerc, client}) {
        EXPECT_TRUE(t.contains(QLatin1String("BAR CENTRAL")));
        EXPECT_TRUE(t.contains(QLatin1String("AUT0012345")));
        EXPECT_TRUE(t.contains(QLatin1String("12,50")));
        EXPECT_TRUE(t.contains(QLatin1String("14.12.26")));
        EXPECT_TRUE(t.contains(QLatin1String("15.03")));
        EXPECT_TRUE(t.contains(QLatin1String("************4242")));
        // The record holds the full card number, so this proves that masking happens before the
        // number reaches the paper.
        EXPECT_FALSE(t.contains(QLatin1String("4242424242424242")));
    }

    // The library's receipt: both copies, or only the customer's when the answer says so.
    pdfs.clear();
    const QByteArray xml = Mostra("autorizada.xml");
    ImprimeixReciboSermepa(xml);
    ASSERT_EQ(pdfs.size(), 2);
    const QString comercB = TextPdf(pdfs[0]);
    EXPECT_TRUE(comercB.contains(QLatin1String("COPIA PARA EL COMERCIO"))) << comercB.toStdString();
    EXPECT_TRUE(comercB.contains(QLatin1String("14.12.26")));
    EXPECT_TRUE(comercB.contains(QLatin1String("15.03")));
    EXPECT_TRUE(comercB.contains(QLatin1String("A81234")));
    EXPECT_TRUE(comercB.contains(QLatin1String("Operacion autenticada por PIN")));
    EXPECT_TRUE(TextPdf(pdfs[1]).contains(QLatin1String("COPIA PARA EL CLIENTE")));
    pdfs.clear();
    // Changes a copy of the sample. The flag is written in lower case although the sample has
    // upper case, so its value must be read without regard to case.
    ImprimeixReciboSermepa(QByteArray(xml).replace("<ReciboSoloCliente>FALSE", "<ReciboSoloCliente>true"));
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(TextPdf(pdfs[0]).contains(QLatin1String("COPIA PARA EL CLIENTE")));
}

// ---- The city-card service over HTTPS ----

TEST_P(Dispositius, CityCardService)
{
    // The script maps method and path to a status and a JSON body. Card 5555 is left out on
    // purpose, for the case that is not found.
    const QByteArray guio = R"({
        "GET /botiga/api/v1/targeta/0012": [200, {"saldo": "1500", "nif": "12345678Z"}],
        "GET /botiga/api/v1/client/12345678Z": [200, {"nom": "ANA", "cognom1": "PI", "cognom2": "SOL", "targeta": {"saldo": "1500"}}],
        "GET /botiga/api/v1/targeta/0099": [200, {"saldo": "-300", "tipus": "regal"}],
        "GET /botiga/api/v1/targeta/0077": [200, {"saldo": "100", "tipus": "verge"}],
        "GET /botiga/api/v1/targeta/A/B 1": [200, {"saldo": "100"}],
        "GET /botiga/api/v1/client/X401": [401, {}],
        "GET /botiga/api/v1/client/X403": [403, {}],
        "GET /botiga/api/v1/client/X422": [422, {}],
        "GET /botiga/api/v1/client/X500": [500, {}],
        "POST /botiga/api/v1/venda/targeta/0012": [200, {}],
        "POST /botiga/api/v1/venda/client/Y422": [422, {}]
    })";
    ServeiTarjaUrbana servei(root.path(), guio);
    ASSERT_GT(servei.Port(), 0) << "openssl or python3 missing";
    {
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        // The 03 in the key matches the gateway code MTU03, so other shops' gateways keep their
        // own address.
        ini.setValue(QStringLiteral("TarjaUrbana/URL03"),
                     QStringLiteral("https://127.0.0.1:%1/botiga/api/v1").arg(servei.Port()));
    }
    {
        // The administrator writes the key by hand; the program encrypts it on first use.
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("TarjaUrbana/ClauAplicacio"), QStringLiteral("APPKEY0123456789APPKEY0123456789"));
    }
    // This first read also encrypts the key in the file, which the last check of this test
    // confirms.
    EXPECT_EQ(ClauAplicacioTarjaUrbana(), "APPKEY0123456789APPKEY0123456789");
    Usuari(QStringLiteral("U_LTF_COD = 'mtu03'"));
    ASSERT_TRUE(GravaConfiguracioSecreta(QStringLiteral("U_LTF_CFG"), QStringLiteral("BOTIGA-KEY-77")));
    auto* urbana = dynamic_cast<tZ72TarjaFidelitzacioTarjaUrbana*>(tZ72TarjaFidelitzacio::RetornaClassePasarelaAUsar());
    ASSERT_NE(urbana, nullptr);
    // The number comes from the code, stored here as mtu03 in lower case.
    EXPECT_EQ(urbana->Numero(), 3);

    // The server's certificate is not trusted until its CA file is configured.
    urbana->fOpcions.fPosaValorOpcio(QStringLiteral("ID"), QStringLiteral("#0012"));
    urbana->ConsultaTarja();
    EXPECT_EQ(urbana->fErrorCode, -1);
    // The handshake fails before any request is sent, so the keys in the headers do not reach a
    // server that is not recognised.
    EXPECT_TRUE(servei.Peticions().isEmpty());
    {
        QSettings ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")), QSettings::IniFormat);
        // The same gateway object is used from here on without Reinicia, so the setting must be
        // read again for each connection.
        ini.setValue(QStringLiteral("TarjaUrbana/FitxerCA"), servei.Ca());
    }

    // Identification through the dialogs: each status of the lookup and what the cashier sees.
    QStringList ids;
    int respostaSaldo = RespostaSi;
    tZ72Opcions vist;
    // Stands for the identification dialog and hands out the prepared entries one by one. Once
    // they run out it gives nullopt, as if the cashier had closed it, which ends a lookup that
    // asks again.
    HooksCobrament().IdentificaTarjaUrbana = [&ids](const QString&, bool) -> std::optional<QString> {
        if (ids.isEmpty())
            return std::nullopt;
        return ids.takeFirst();
    };
    // Stands for the balance dialog: keeps the options it would show and answers Yes.
    HooksCobrament().SaldoTarjaUrbana = [&](const tZ72Opcions& o) {
        vist = o;
        return respostaSaldo;
    };
    const struct {
        QStringList ids;
        bool resposta;
        qint64 saldoCentims;
        int missatges;
        const char* nom;
    } casos[] = {
        {{QStringLiteral("#0012")}, true, 1500, 0, "ANA PI SOL"},
        {{QStringLiteral("#0099")}, true, 0, 0, nullptr},
        {{QStringLiteral("#0077")}, false, 0, 1, nullptr},
        {{QStringLiteral("x401")}, false, 0, 1, nullptr},
        {{QStringLiteral("x403")}, false, 0, 1, nullptr},
        {{QStringLiteral("x422")}, false, 0, 1, nullptr},
        {{QStringLiteral("x500")}, false, 0, 1, nullptr},
        // Not found asks again.
        {{QStringLiteral("#5555"), QStringLiteral("#0012")}, true, 1500, 1, nullptr},
        {{QStringLiteral("#A/B 1")}, true, 100, 0, nullptr},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.ids.join(u',').toStdString());
        ids = cas.ids;
        fMissatges.clear();
        vist = tZ72Opcions();
        // Starts at one cent to prove that the balance is always written, also on refusal, where
        // it must become zero.
        Money saldo = M(1);
        EXPECT_EQ(urbana->ConsultaSaldoFidelitzacioAUsar(false, saldo), cas.resposta);
        // A balance below zero is accepted as a card but offers nothing to spend: card 0099 holds
        // -300 and yields zero.
        EXPECT_EQ(saldo, cas.resposta && cas.saldoCentims ? M(cas.saldoCentims) : Money());
        EXPECT_EQ(fMissatges.size(), cas.missatges);
        if (cas.nom) {
            EXPECT_EQ((vist.fBuscaValorOpcio(QStringLiteral("nom")).toString() + u' '
                       + vist.fBuscaValorOpcio(QStringLiteral("cognom1")).toString() + u' '
                       + vist.fBuscaValorOpcio(QStringLiteral("cognom2")).toString()),
                      QLatin1String(cas.nom));
        }
    }
    // The gift card shows its own holder name and makes no customer lookup.
    ids = {QStringLiteral("#0099")};
    Money saldo;
    urbana->ConsultaSaldoFidelitzacioAUsar(false, saldo);
    EXPECT_EQ(vist.fBuscaValorOpcio(QStringLiteral("nom")).toString(), TexteDispositiu(6963));

    // The sale paid with card #0012.
    ids = {QStringLiteral("#0012")};
    // Besides the balance, this leaves card 0012 as the gateway's current identification, which
    // the next charge uses.
    ASSERT_TRUE(urbana->ConsultaSaldoFidelitzacioAUsar(false, saldo));
    QString autoritzacio;
    // The first amount is the part paid with the card and the second the whole sale, so the
    // service receives import=2500 and evs_pagats=1000.
    EXPECT_EQ(urbana->CobraAmbOpEnpro(M(1000), M(2500), QStringLiteral("T-1"), autoritzacio), tZ72tcrc_Autoritzada);
    // A refused sale report is an error the cashier sees.
    urbana->fOpcions.fPosaValorOpcio(QStringLiteral("ID"), QStringLiteral("y422"));
    fMissatges.clear();
    EXPECT_EQ(urbana->CobraAmbOpEnpro(M(1000), M(2500), QStringLiteral("T-1"), autoritzacio), tZ72tcrc_Error);
    EXPECT_EQ(fMissatges.size(), 1);

    const QList<QJsonObject> peticions = servei.Peticions();
    ASSERT_FALSE(peticions.isEmpty());
    // Checks all recorded requests, lookups and sales alike, for both keys and the content types.
    for (const QJsonObject& p : peticions) {
        const QJsonObject h = p.value(QStringLiteral("headers")).toObject();
        EXPECT_EQ(h.value(QStringLiteral("X-App-Key")).toString(), "APPKEY0123456789APPKEY0123456789");
        EXPECT_EQ(h.value(QStringLiteral("X-Shop-Key")).toString(), "BOTIGA-KEY-77");
        EXPECT_EQ(h.value(QStringLiteral("Accept")).toString(), "application/json");
        EXPECT_EQ(h.value(QStringLiteral("Content-Type")).toString(), "application/x-www-form-urlencoded");
    }
    QStringList camins;
    QJsonObject venda;
    for (const QJsonObject& p : peticions) {
        camins << p.value(QStringLiteral("method")).toString() + u' ' + p.value(QStringLiteral("path")).toString();
        // The sale is recognised by the end of its path. The refused one goes to
        // /venda/client/Y422 and is not picked up here.
        if (p.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/venda/targeta/0012")))
            venda = p.value(QStringLiteral("form")).toObject();
    }
    // A tax id typed in lower case is looked up upper-cased; card numbers are percent-encoded.
    EXPECT_TRUE(camins.contains(QStringLiteral("GET /botiga/api/v1/client/X401")));
    // The recorded path is the one on the wire. Unencoded, the slash in the number would split it
    // into two path segments.
    EXPECT_TRUE(camins.contains(QStringLiteral("GET /botiga/api/v1/targeta/A%2FB%201"))) << camins.join(u'\n').toStdString();
    // Each form field arrives as an array, since a form may repeat a name.
    EXPECT_EQ(venda.value(QStringLiteral("import")).toArray().first().toString(), "2500");
    EXPECT_EQ(venda.value(QStringLiteral("evs_pagats")).toArray().first().toString(), "1000");

    // The application key is kept encrypted in the settings file.
    QFile ini(root.file(QStringLiteral("Z72DISPOSITIUS.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Searches the raw file for the first sixteen characters of the key, so a partly readable
    // value would be found too.
    EXPECT_FALSE(ini.readAll().contains("APPKEY0123456789"));
}

// ---- The collection by payment method, through every kind of device ----

TEST_P(DispositiusPerMotor, CollectionRoutesEachPaymentToItsDevice)
{
    // M_LECTOR decides the route: S means a card reader, a blank means none and X stands for
    // another kind. The last two are collected by hand.
    Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('TJ', 'TARJETA', 'S')"));
    Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('EF', 'EFECTIVO', ' ')"));
    Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR) VALUES ('VA', 'VALE', 'X')"));
    // A company whose payment methods carry the extra remarks column: a card method marked there
    // as cash goes to the cash machine.
    Executa(QStringLiteral("ALTER TABLE KDMCB ADD OBSERVACIO VARCHAR(200)"));
    const int kdmcb = context.QuinaTaulaEs(QStringLiteral("KDMCB"));
    ASSERT_GE(kdmcb, 0);
    // The program works from its table definitions in memory, so the new column must be added
    // there as well as in the database.
    context.Taules[size_t(kdmcb)].DefCamps.Add(QStringLiteral("OBSERVACIO"), tCaracter, tcNormal, 200, 0, d_No);
    // The mark is on the second line, in lower case and with blanks around the colon, to test that
    // the remarks are read line by line and leniently. It is bound because it holds a line break.
    Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE, M_LECTOR, OBSERVACIO) VALUES ('TC', 'TARJETA CAJON', 'S', "
                           ":obs)"),
            {{QStringLiteral("obs"), QStringLiteral("OTRA:1\r\n cajon_efectivo : s ")}});

    // Card declined, cash after it: nothing of payment 2 is charged.
    QByteArray respostaTarja = RespostaPayTef('D', "");
    // The handler reads the shared variable on each request, so every row below can choose its
    // answer without starting a new peer.
    PeerPagament tarja(256, [&respostaTarja](const QByteArray&) { return AccioPeer{respostaTarja}; });
    PeerPagament efectiu(0, [](const QByteArray&) { return AccioPeer{"#0#", true, false}; });
    CashLogy(efectiu.Port());

    // One row is one collection of up to two payments. An empty code on the second means plain
    // cash, and the last two numbers count the requests each peer must receive; a cash charge
    // counts as two, #I# and the command.
    struct Cas {
        const char* nom;
        QString codi1;
        qint64 import1;
        QString codi2;
        qint64 import2;
        QByteArray tarja;   // the card service's answer (empty: silence)
        bool ambTarja;      // the workstation has a card reader
        int pregunta;       // the cashier's answer to an unknown result
        bool cobrat1, cobrat2, resultat;
        int peticionsTarja, peticionsEfectiu;
    };
    const Cas casos[] = {
        {"both by hand, no devices", QString(), 1000, QString(), 0, {}, false, RespostaNo, true, false, true, 0, 0},
        {"card reader kind without reader here", QStringLiteral("TJ"), 1000, QString(), 0, {}, false, RespostaNo, true,
         false, true, 0, 0},
        {"card authorised, then cash", QStringLiteral("TJ"), 1000, QString(), 500, RespostaPayTef('A', "AUT9"),
         true, RespostaNo, true, true, true, 1, 2},
        {"card declined stops the cash", QStringLiteral("TJ"), 1000, QString(), 500, RespostaPayTef('D', ""),
         true, RespostaNo, false, false, false, 1, 0},
        {"card failed", QStringLiteral("TJ"), 1000, QString(), 0, RespostaPayTef('F', "", "ERROR"), true, RespostaNo,
         false, false, false, 1, 0},
        {"unknown result, cashier says charged", QStringLiteral("TJ"), 1000, QString(), 0, QByteArray(), true, RespostaSi,
         true, false, true, 1, 0},
        {"unknown result, cashier says not charged", QStringLiteral("TJ"), 1000, QString(), 0, QByteArray(), true,
         RespostaNo, false, false, false, 1, 0},
        {"another reader kind is by hand", QStringLiteral("VA"), 1000, QString(), 0, {}, true, RespostaNo, true, false,
         true, 0, 0},
        {"card method marked as cash goes to the machine", QStringLiteral("TC"), 1000, QString(), 0, {}, true,
         RespostaNo, true, false, true, 0, 2},
        {"a method without reader is by hand, not the machine", QStringLiteral("EF"), 1000, QString(), 0, {}, true,
         RespostaNo, true, false, true, 0, 0},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        Reinicia();
        fMissatges.clear();
        fRespostaPregunta = cas.pregunta;
        respostaTarja = cas.tarja;
        if (cas.ambTarja)
            PayTef(tarja.Port(), QStringLiteral("N"));
        else
            Usuari(QStringLiteral("U_LTC_COD = ''"));
        // Both peers live through all the rows, so their lists keep growing and a row is judged by
        // the difference.
        const qsizetype abansTarja = tarja.Peticions().size();
        const qsizetype abansEfectiu = efectiu.Peticions().size();
        bool cobrat1 = false, cobrat2 = false;
        // Filled beforehand to show that an authorisation is cleared when its payment is not
        // collected.
        QString aut1 = QStringLiteral("x"), aut2 = QStringLiteral("y");
        // Cash without a machine on this workstation for the first two rows.
        if (!cas.ambTarja)
            QFile::rename(root.file(QStringLiteral("Z72CASHLOGY.TXT")), root.file(QStringLiteral("apart.txt")));
        const bool r = CobraSegonsMitjaCobrament(cas.codi1, cobrat1, QStringLiteral("T-1"), M(cas.import1), aut1,
                                                 M(cas.import2), cas.codi2, cobrat2, QStringLiteral("T-1"), aut2);
        if (!cas.ambTarja)
            QFile::rename(root.file(QStringLiteral("apart.txt")), root.file(QStringLiteral("Z72CASHLOGY.TXT")));
        EXPECT_EQ(r, cas.resultat);
        EXPECT_EQ(cobrat1, cas.cobrat1);
        EXPECT_EQ(cobrat2, cas.cobrat2);
        EXPECT_EQ(tarja.Peticions().size() - abansTarja, cas.peticionsTarja);
        EXPECT_EQ(efectiu.Peticions().size() - abansEfectiu, cas.peticionsEfectiu);
        if (cas.tarja.isEmpty() && cas.peticionsTarja) {
            EXPECT_EQ(fMissatges.size(), 1);  // the question on the unknown result
        }
        // The authorisation is compared only when the card service approved. Payments by hand or
        // confirmed by the cashier have no such text to compare.
        if (cas.cobrat1 && cas.tarja.size() && cas.tarja.at(50) == 'A') {
            EXPECT_EQ(aut1, "AUT9");
        } else if (!cas.cobrat1) {
            EXPECT_TRUE(aut1.isEmpty());
        }
    }

    // Called again after card 1 succeeded and card 2 failed: card 1 is not charged twice.
    Reinicia();
    bool cobrat1 = false, cobrat2 = false;
    QString aut1, aut2;
    int crides = 0;
    // Approves the first request and declines the others. Setting the counter to 0 makes the next
    // request the first one again.
    PeerPagament alterna(256, [&crides](const QByteArray&) {
        return AccioPeer{++crides == 1 ? RespostaPayTef('A', "AUT1") : RespostaPayTef('D', "")};
    });
    PayTef(alterna.Port(), QStringLiteral("N"));
    EXPECT_FALSE(CobraSegonsMitjaCobrament(QStringLiteral("TJ"), cobrat1, QStringLiteral("R"), M(500), aut1, M(700),
                                           QStringLiteral("TJ"), cobrat2, QStringLiteral("R"), aut2));
    EXPECT_TRUE(cobrat1);
    EXPECT_FALSE(cobrat2);
    crides = 0;  // the next answer authorises
    // Both flags come back in as the first call left them. Payment 1 is marked as collected and
    // skipped, so just the 7.00 of payment 2 is sent.
    EXPECT_TRUE(CobraSegonsMitjaCobrament(QStringLiteral("TJ"), cobrat1, QStringLiteral("R"), M(500), aut1, M(700),
                                          QStringLiteral("TJ"), cobrat2, QStringLiteral("R"), aut2));
    // Two requests from the first call and one from the second. A fourth would mean that payment 1
    // was charged again.
    EXPECT_EQ(alterna.Peticions().size(), 3);
    EXPECT_EQ(alterna.Peticions().last().mid(152, 10), "0000000700");
    EXPECT_EQ(aut1, "AUT1");

    // A payment method that does not exist: nothing is charged.
    bool c1 = false, c2 = false;
    // The unknown code stops the collection before any device is used, so the peer's count stays
    // at 3.
    EXPECT_FALSE(CobraSegonsMitjaCobrament(QStringLiteral("ZZ"), c1, QString(), M(100), aut1, Money(), QString(), c2,
                                           QString(), aut2));
    EXPECT_FALSE(c1);
    EXPECT_EQ(alterna.Peticions().size(), 3);
}

}  // namespace

// These tests depend on devices and not on the database engine, so a single engine is enough.
INSTANTIATE_TEST_SUITE_P(Motors, Dispositius, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
// The collection reads payment methods and an added column from the database, so its test is
// instantiated separately through this macro.
EMPRESA_PROVA_MOTORS(DispositiusPerMotor);
