// The state page's rules over the mail queue on every engine: the user filter with a quote in the
// code, which rows may be sent again or cancelled, sending again through the current user's
// account and address, cancelling, the shown texts, the list's selection and functions, and the
// deletion of old sendings.
#include "EmpresaProva.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"
#include "Z72.Util.Opcions.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

class EstatCorrespondencia : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(context.ObraBDCorrespondencia());
        ASSERT_TRUE(Corresp().ExecSQL(L("DELETE FROM SPOOLER")));
        Corresp().Commit();
    }
    dal::Connection& Corresp() { return context.ConnexioCorrespondencia(); }
    void Afegeix(int id, const char* estat, const char* usuari, const char* diaHora = "", const char* serie = "N",
                 const char* empresa = "1")
    {
        const QString dh = L(diaHora);
        ASSERT_TRUE(Corresp().ExecSQL(
            L("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_E_MAIL,S_SMTP_S,"
              "S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_ASUNTO,S_EMPRESA) VALUES (:ID,:E,:DH,:DHO,:SE,1,:U,'antic@quorva.test',"
              "'smtp.antic:25','antic','','E','d@quorva.test','Asunto',:EMP)"),
            {{L("ID"), id}, {L("E"), L(estat)}, {L("DH"), dh}, {L("DHO"), dh}, {L("SE"), L(serie)}, {L("U"), L(usuari)},
             {L("EMP"), L(empresa)}}))
            << Corresp().LastError().message.toStdString();
        Corresp().Commit();
    }
    QStringList Fila(int id)
    {
        dal::Query q(Corresp(), L("SELECT S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SMTP_S,S_SMTP_U,S_SMTP_C,S_E_MAIL,S_CODUSU "
                                  "FROM SPOOLER WHERE S_ID=:ID"));
        q.SetParam(L("ID"), id);
        QStringList r;
        if (q.Open() && !q.Eof())
            for (int i = 0; i < 8; ++i)
                r << q.Value(i).toString().trimmed();
        Corresp().Commit();
        return r;
    }
    QString Ids(const QString& where, const QVariantMap& p = {})
    {
        dal::Query q(Corresp(), L("SELECT S_ID FROM SPOOLER WHERE ") + where + L(" ORDER BY S_ID"));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        QStringList r;
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString();
        Corresp().Commit();
        return r.join(u',');
    }
};

// Who sees what: a user his own sendings; a company supervisor every user's of his company; the
// installation's supervisor every company's. Values are bound, never written in.
enum Qui { Usuari, SupervisorEmpresa, SupervisorInstal };
tZ72AbastEnviaments Abast(Qui qui, const char* usuari, const char* empresa = "1")
{
    tZ72AbastEnviaments a;
    a.Usuari = L(usuari);
    a.Empresa = L(empresa);
    a.Supervisor = qui != Usuari;
    a.SupervisorReal = qui == SupervisorInstal;
    return a;
}

TEST_P(EstatCorrespondencia, FilterBindsTheUserCode)
{
    Afegeix(1, "A", "O'Brien");
    Afegeix(2, "S", "O'Brien", "", "S");
    Afegeix(3, "A", "X");
    Afegeix(4, "O", "a'or'1'='1");
    Afegeix(5, "A", "X", "", "N", "2");  // another company's
    Afegeix(6, "A", "O'Brien", "", "N", "2");
    struct Cas {
        bool serie;
        Qui qui;
        const char* usuari;
        const char* ids;
        const char* empresa = "1";
    } casos[] = {
        {false, Usuari, "O'Brien", "1,6"},
        {true, Usuari, "O'Brien", "2"},
        {false, SupervisorInstal, "O'Brien", "1,3,4,5,6"},
        {false, SupervisorEmpresa, "O'Brien", "1,3,4"},
        {false, SupervisorEmpresa, "X", "5,6", "2"},
        {false, SupervisorEmpresa, "X", "", "1'OR'"},  // bound: a company of that name has none
        {false, Usuari, "X", "3,5"},
        {false, Usuari, "a'or'1'='1", "4"},
    };
    for (const Cas& c : casos) {
        const tZ72FiltreEstat f = FiltreReixaEstat(c.serie, Abast(c.qui, c.usuari, c.empresa));
        EXPECT_FALSE(f.Filtre.contains(u'\'' + L(c.usuari))) << "the code is bound, never written in";
        EXPECT_EQ(Ids(f.Filtre, f.Parametres), L(c.ids)) << c.usuari << (c.serie ? " series" : " single");
    }
}

// The opening's attention check: only rows without answer, busy or not sent count, single mode
// first, and a user who is not a supervisor looks at his own (the code bound).
TEST_P(EstatCorrespondencia, AttentionOnOpening)
{
    EXPECT_FALSE(SerieEnviamentsAtencio(Corresp(), Abast(SupervisorInstal, "X")));
    Afegeix(1, "S", "X");
    Afegeix(2, "Z", "X", "", "S");
    Afegeix(3, "O", "O'Brien", "", "S");
    EXPECT_FALSE(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "X")));
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "O'Brien")).value_or(L("-")), L("S"));
    Afegeix(4, "M", "X");
    Afegeix(5, "N", "Y", "", "N", "2");  // another company's
    struct Cas {
        const char* usuari;
        Qui qui;
        const char* serie;
        const char* empresa = "1";
    } casos[] = {{"X", Usuari, "N"},
                 {"O'Brien", Usuari, "S"},
                 {"O'Brien", SupervisorInstal, "N"},
                 {"a' OR '1'='1", Usuari, "-"},
                 {"Z", SupervisorEmpresa, "N", "2"},
                 {"Z", SupervisorEmpresa, "-", "3"}};
    for (const Cas& c : casos)
        EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(c.qui, c.usuari, c.empresa)).value_or(L("-")), L(c.serie))
            << c.usuari;
}

// The check reads the queue's series state by state: a lower series of someone else's, or one in
// a later state, is looked past or found.
TEST_P(EstatCorrespondencia, AttentionLooksPastOtherUsersAndThroughEveryState)
{
    Afegeix(1, "M", "Y");           // another user's single sending
    Afegeix(2, "M", "X", "", "S");  // the user's series
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "X")).value_or(L("-")), L("S"));
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "W")).value_or(L("-")), L("-"));
    Afegeix(3, "O", "X");  // a single one in a later state comes first
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "X")).value_or(L("-")), L("N"));
    Afegeix(4, "S", "W");  // sent: never looked at
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "W")).value_or(L("-")), L("-"));
    // A sending without a series, in the last state, reads as the lowest (empty) series.
    Afegeix(5, "O", "X");
    ASSERT_TRUE(Corresp().ExecSQL(L("UPDATE SPOOLER SET S_SERIE=NULL WHERE S_ID=5")));
    Corresp().Commit();
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "X")).value_or(L("-")), L(""));
    EXPECT_EQ(SerieEnviamentsAtencio(Corresp(), Abast(Usuari, "Y")).value_or(L("-")), L("N"));
}

// A queue made before the attention index gets it when the database is opened.
TEST_P(EstatCorrespondencia, AnOpeningMakesTheQueueIndexesThatAreMissing)
{
    const bool mysql = Corresp().engine() == dal::Engine::MySQL;
    const auto hiEs = [&] {
        dal::Query q(Corresp(), mysql ? L("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                          "DATABASE() AND TABLE_NAME = 'SPOOLER' AND INDEX_NAME = 'SPOOLER_IDX3'")
                                      : L("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'SPOOLER_IDX3'"));
        const bool r = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
        q.Close();
        Corresp().Commit();
        return r;
    };
    // An opening that cannot have the table for the index at once (on MariaDB another session's
    // DDL on the server can hold it past the opening's short wait) leaves it for the next opening:
    // the index is there after an opening, or after the next ones while the server is that busy.
    const auto obreFinsQueHiSigui = [&] {
        QDeadlineTimer limit(std::chrono::seconds(60));
        for (;;) {
            context.TancaBDCorrespondencia();
            if (!context.ObraBDCorrespondencia())
                return false;
            if (hiEs())
                return true;
            if (limit.hasExpired())
                return false;
        }
    };
    ASSERT_TRUE(hiEs() || obreFinsQueHiSigui());
    ASSERT_TRUE(Corresp().ExecSQL(mysql ? L("DROP INDEX SPOOLER_IDX3 ON SPOOLER") : L("DROP INDEX SPOOLER_IDX3")))
        << Corresp().LastError().message.toStdString();
    Corresp().Commit();
    ASSERT_FALSE(hiEs());
    EXPECT_TRUE(obreFinsQueHiSigui());
}

TEST_P(EstatCorrespondencia, SendAgainAndCancel)
{
    const char* estats[] = {"@", "A", "S", "O", "N", "M", "Z"};
    for (int i = 0; i < 7; ++i)
        Afegeix(10 + i, estats[i], "Y", "20240315093005");
    const tZ72CompteEnviament x{L("X"), L("smtp.x:587"), L("cuenta.x"), L("x@quorva.test")};
    struct Cas {
        const char* estat;
        bool reenvia, cancella;
    } casos[] = {{"@", false, true}, {"A", false, true}, {"S", true, false}, {"O", true, true},
                 {"N", true, true},  {"M", true, true},  {"Z", true, false}, {"", false, false}};
    for (const Cas& c : casos) {
        EXPECT_EQ(PotReenviarEstat(L(c.estat)), c.reenvia) << c.estat;
        EXPECT_EQ(PotCancellarEstat(L(c.estat)), c.cancella) << c.estat;
    }
    for (int i = 0; i < 7; ++i) {
        const QStringList abans = Fila(10 + i);
        const int r = ReenviaFilaSpooler(Corresp(), 10 + i, x);
        EXPECT_EQ(r, casos[i].reenvia ? 1 : 0) << estats[i];
        if (casos[i].reenvia)
            // Account, address and user change together: never one user's account under another's address.
            EXPECT_EQ(Fila(10 + i), QStringList({L("A"), L(""), L(""), L("smtp.x:587"), L("cuenta.x"), L(""),
                                                 L("x@quorva.test"), L("X")}))
                << estats[i];
        else
            EXPECT_EQ(Fila(10 + i), abans) << estats[i];
    }
    EXPECT_EQ(ReenviaFilaSpooler(Corresp(), 99, x), 0);
    // Cancel: rows 10 (@) and 11 (A) still stand; row 12 is now "A" too.
    Afegeix(20, "S", "Y", "20240315093005");
    const QDateTime ara(QDate(2026, 12, 16), QTime(17, 5, 9));
    EXPECT_EQ(CancellaFilaSpooler(Corresp(), 10, ara), 1);
    EXPECT_EQ(Fila(10).mid(0, 3), QStringList({L("Z"), L("20261216170509"), L("79738783829490")}));
    EXPECT_EQ(CancellaFilaSpooler(Corresp(), 20, ara), 0);
    EXPECT_EQ(Fila(20).first(), L("S"));
}

TEST_P(EstatCorrespondencia, DeletingOldSendings)
{
    Afegeix(1, "S", "X", "20240314235959");
    Afegeix(2, "Z", "Y", "20240301000000", "S");
    Afegeix(3, "S", "X", "20240315000000");  // the limit day itself stays
    Afegeix(4, "O", "X", "20240101000000");  // not sent: stays
    Afegeix(5, "A", "X", "");
    Afegeix(6, "Z", "X", "20260101000000");
    Afegeix(7, "S", "X", "20240101000000", "N", "2");  // another company's
    qint64 n = -1;
    QString error;
    // Not a supervisor: nothing is deleted.
    EXPECT_FALSE(EsborraEnviamentsAntics(Corresp(), Abast(Usuari, "X"), QDate(), &error, &n));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Ids(L("(1=1)")), L("1,2,3,4,5,6,7"));
    // A company supervisor: his company's only.
    error.clear();
    EXPECT_TRUE(EsborraEnviamentsAntics(Corresp(), Abast(SupervisorEmpresa, "X"), QDate(2024, 3, 15), &error, &n))
        << error.toStdString();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Ids(L("(1=1)")), L("3,4,5,6,7"));
    EXPECT_TRUE(EsborraEnviamentsAntics(Corresp(), Abast(SupervisorEmpresa, "X"), QDate(), &error, &n));
    EXPECT_EQ(Ids(L("(1=1)")), L("4,5,7"));
    // The installation's supervisor: every company's.
    EXPECT_TRUE(EsborraEnviamentsAntics(Corresp(), Abast(SupervisorInstal, "X"), QDate(), &error, &n));
    EXPECT_EQ(Ids(L("(1=1)")), L("4,5"));
    // A failed statement is reported, never taken as done.
    ASSERT_TRUE(Corresp().ExecSQL(L("DROP TABLE SPOOLER")));
    Corresp().Commit();
    error.clear();
    EXPECT_FALSE(EsborraEnviamentsAntics(Corresp(), Abast(SupervisorInstal, "X"), QDate(2024, 3, 15), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(EstatCorrespondenciaTextos, ShownTextsAndTheListSelection)
{
    EXPECT_EQ(TextDiaHoraReixa(L("20240315093005")), L("15/03/24 09:30:05"));
    EXPECT_EQ(TextDiaHoraReixa(L("")), TextCorrespondencia(1367, L("Sin fecha")));
    EXPECT_EQ(FuncioDiaHoraLlista(L("20240315093005")), L("15/03 09:30"));
    EXPECT_EQ(FuncioDiaHoraLlista(L("")), TextCorrespondencia(1367, L("Sin fecha")));
    EXPECT_EQ(FuncioEstadoLlista(L("O")), TextCorrespondencia(1366, L("O")));
    EXPECT_TRUE(FuncioEstadoLlista(L("Q")).isEmpty());
    EXPECT_EQ(TextEstatReixa(L("Q")), L("Q"));
    EXPECT_EQ(DonaColorSegonsEstat(L("Q"), 0), TColor(0xFFFFFF));
    EXPECT_EQ(DonaColorSegonsEstat(L("O"), 0), DonaColorSegonsEstat(L("N"), 0));
    EXPECT_NE(DonaColorSegonsEstat(L("S"), 0), DonaColorSegonsEstat(L("O"), 0));

    // Kind 2 shows its text alone, whatever follows the marker; kind 0 its text and the rest.
    const QString t2 = AssumpteMostrat(DonaMarcaAssumpteCorreu(2));
    EXPECT_FALSE(t2.isEmpty());
    EXPECT_EQ(AssumpteMostrat(DonaMarcaAssumpteCorreu(2) + L(" lo que sea")), t2);
    EXPECT_EQ(AssumpteMostrat(DonaMarcaAssumpteCorreu(0) + L("  Copia 1  ")),
              AssumpteMostrat(DonaMarcaAssumpteCorreu(0)) + L("Copia 1"));
    EXPECT_EQ(AssumpteMostrat(L("Hola")), L("Hola"));
    const tZ72MarcaReutilitzada m = ReconeixMarcaAssumpte(DonaMarcaAssumpteCorreu(2) + L("x"));
    EXPECT_TRUE(m.Marca);
    EXPECT_EQ(m.Tipus, teaCopiaSeguretat_Textos);
    EXPECT_EQ(m.Assumpte, t2);
    EXPECT_FALSE(ReconeixMarcaAssumpte(L("Hola")).Marca);

    struct Cas {
        const char* seleccio;
        QStringList caixes;
        const char* esperat;
    } casos[] = {
        {"0", {L("Enviado")}, "(1=1)"},
        {"1", {}, "(1=2)"},
        {"1", {L("Error"), L("Enviando")}, "(1=2)OR (S_ESTADO='@')OR (S_ESTADO='O')"},
        {"1", {L("Cancelado"), L("Pendiente"), L("NoContesta"), L("Comunica"), L("Enviado")},
         "(1=2)OR (S_ESTADO='N')OR (S_ESTADO='S')OR (S_ESTADO='A')OR (S_ESTADO='M')OR (S_ESTADO='Z')"},
    };
    for (const Cas& c : casos) {
        tZ72Opcions o;
        o.fPosaValorOpcio(L("Seleccion"), L(c.seleccio));
        for (const char* n : {"Enviando", "NoContesta", "Enviado", "Pendiente", "Error", "Comunica", "Cancelado"})
            o.fPosaValorOpcio(L(n), c.caixes.contains(L(n)) ? L("S") : L("N"));
        EXPECT_EQ(SeleccioLlistaEnviaments(o), L(c.esperat));
    }
}

EMPRESA_PROVA_MOTORS(EstatCorrespondencia);

}  // namespace
