// A serial e-mail mailing to QUORVA_BENCH_CORRESP customers (default 2,000; 10,000 for the full
// figure) through the queuing of the correspondence window: each recipient's merged message with
// the company's mail footer, packed into its archive and written as a queue row, all in one
// transaction. Its floor, in the same run: as many rows prebuilt beforehand (one packed message)
// inserted through the same prepared statement in one transaction. On embedded Firebird and on the
// MariaDB test server (address from the file named by QUORVA_TEST_ENV; skipped when absent). It
// prints times and the ratio; it never fails.
#include "BasesBench.h"
#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Enviament.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// The first letter of this benchmark's MariaDB databases.
const QChar kPrefixMariaDB(u'C');

// Sets the customers filled in, the rows of the floor and the divisor of the times per mail, so
// both runs are measured over the same number.
const int kClients = EntornBench("QUORVA_BENCH_CORRESP", 2000);

double Segons(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The text goes into the RTF source as it stands, so backslashes and braces in it act as RTF; the
// merge field in Mesura relies on that. The source is turned into Latin-1, so a letter beyond that
// set would be lost. Reading and writing it through the document gives RTF in the form the
// document class itself writes.
QByteArray RTF(const QString& parText)
{
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 %1\\par}").arg(parText).toLatin1());
    return doc.EscriuRTF();
}

// Fills KDCLI with customers 1 to kClients in a single statement per engine. All of them get an
// e-mail address, because Mesura selects on a non-empty C_E_MAIL and expects exactly kClients
// queue rows back.
bool Omple(tZ72DadesDeThread& c, bool mysql)
{
    dal::Connection& e = c.ConnexioEmpresa();
    // A new company has its agent 0 already.
    bool ok = true;
    if (mysql)
        ok = e.ExecSQL(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_DOMICIL,C_LOCALID,C_IDIOMA,C_NUM_VEN) "
                                            "SELECT seq, CONCAT('CLIENTE ', seq), CONCAT('c', seq, '@quorva.test'), 'MAYOR 1', "
                                            "'BURGOS', 1, 0 FROM seq_1_to_%1").arg(kClients));
    else
        ok = e.ExecSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                            "INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_DOMICIL,C_LOCALID,C_IDIOMA,C_NUM_VEN) "
                                            "VALUES (:I, 'CLIENTE ' || :I, 'c' || :I || '@quorva.test', 'MAYOR 1', 'BURGOS', 1, 0); "
                                            "I = I + 1; END END").arg(kClients));
    // The company's mail footer, merged for every recipient.
    ok = ok && e.ExecSQL(QStringLiteral("UPDATE KDINI SET I_PIEEMAIL=:P"),
                         {{QStringLiteral("P"), QString::fromLatin1(RTF(QStringLiteral("Restaurante La Plaza - Burgos")))}});
    // The chain stops at the first failing step, so the error printed below belongs to that step
    // and a failed fill is not committed.
    ok = ok && e.Commit();
    if (!ok)
        std::fprintf(stderr, "fill: %s\n", qPrintable(e.LastError().toString()));
    // The footer was written with plain SQL, so the KDINI values are refreshed here, before the
    // mailing that merges it.
    c.RefrescaValorsTaulaINI();
    return ok;
}

// Builds the company from nothing and stops at the first step that fails. What was already open
// stays open then; main closes the databases whether this succeeds or not.
bool CreaEmpresa(tZ72DadesDeThread& c, bool mysql)
{
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    if (!c.ObraBDComu())
        return false;
    // Removes the company an interrupted run may have left under the same year and number, before
    // it is created again. The result is not checked, since there may be none.
    c.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
    if (!c.CreaBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001"), false, te_edEstructura | te_edProcessos))
        return false;
    if (!c.ObraBDCorrespondencia())
        return false;
    return Omple(c, mysql);
}

// Runs before the mailing, before the floor and at the end, so that both timed runs insert into an
// emptied table.
void Buida(tZ72DadesDeThread& c)
{
    c.ConnexioCorrespondencia().ExecSQL(QStringLiteral("DELETE FROM SPOOLER"));
    c.ConnexioCorrespondencia().Commit();
}

// Times the mailing first, because the floor takes its model row from the mailing's result.
void Mesura(const QString& parNom, tZ72DadesDeThread& c)
{
    Buida(c);
    tZ72ParametresEnviament p;
    p.AmbConsulta = true;
    p.Camps = DonaCampsDestinatari(QStringLiteral("KDCLI"));
    // The recipients are read from the company's connection, while the queue rows go to the
    // correspondence one.
    p.Consulta = {&c.ConnexioEmpresa(), QStringLiteral("SELECT * FROM KDCLI WHERE (C_E_MAIL<>'')"), {}};
    p.TipusDestinatari = 0;
    p.Assumpte = QStringLiteral("Menú de Navidad");
    // The merge field stands for the customer's name, so the text differs from one recipient to
    // the next and has to be merged for each. The x is just the field's stored result, and \'fa is
    // the RTF escape for ú.
    p.Missatge = RTF(QStringLiteral("Estimado {\\field{\\*\\fldinst MERGEFIELD \"0000C_EMPRESA\"}{\\fldrslt x}}: "
                                    "le presentamos nuestro men\\'fa de Navidad."));
    const auto t0 = std::chrono::steady_clock::now();
    const tZ72ResultatEnviament r = CreaEnviamentSpooler(c, p);
    const double tSerie = Segons(t0);
    // A wrong code or row count is reported, but the measuring goes on.
    if (r.Codi != kEnviamentFet || r.Files.size() != kClients)
        std::fprintf(stderr, "  %s: the mailing gave code %d, %d rows: %s\n", qPrintable(parNom), r.Codi, int(r.Files.size()),
                     qPrintable(r.Error));
    // The floor: the first row as the mailing built it, inserted as many times.
    tZ72FilaSpooler model = r.Files.isEmpty() ? tZ72FilaSpooler() : r.Files.first();
    Buida(c);
    dal::Connection& k = c.ConnexioCorrespondencia();
    const auto t1 = std::chrono::steady_clock::now();
    {
        // The query is declared after its transaction, so it is destroyed before it. One query
        // serves the whole loop and only its parameters change. The commit lies inside the block
        // and the clock is read after it, so the floor includes the commit.
        dal::Transaction t(k);
        dal::Query q(k, QStringLiteral("INSERT INTO SPOOLER (S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,S_DEMPRESA,"
                                       "S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES (:E,:D,:O,:S,1,:U,:N,:T,:A,:J,:M)"),
                     &t);
        for (int i = 1; i <= kClients; ++i) {
            q.SetParam(QStringLiteral("E"), model.S_ESTADO);
            q.SetParam(QStringLiteral("D"), model.S_DIAHORA);
            q.SetParam(QStringLiteral("O"), model.S_DIAHORAO);
            q.SetParam(QStringLiteral("S"), model.S_SERIE);
            q.SetParam(QStringLiteral("U"), model.S_CODUSU);
            // Name and address are rebuilt from the number in the same form as in Omple; the other
            // bound values, the packed message among them, repeat the model row.
            q.SetParam(QStringLiteral("N"), QStringLiteral("CLIENTE %1").arg(i));
            q.SetParam(QStringLiteral("T"), model.S_DTIPO);
            q.SetParam(QStringLiteral("A"), QStringLiteral("c%1@quorva.test").arg(i));
            q.SetParam(QStringLiteral("J"), model.S_ASUNTO);
            q.SetParam(QStringLiteral("M"), model.S_MENSAJE);
            if (!q.Exec()) {
                std::fprintf(stderr, "  %s: insert: %s\n", qPrintable(parNom), qPrintable(q.LastError().message));
                break;
            }
        }
        t.Commit();
    }
    const double tFiles = Segons(t1);
    // With 2000 customers, a mailing of 4 s prints as 2.00 ms each; against prebuilt rows taking 1
    // s the ratio is 4.0. A floor of zero prints 0.0 instead of dividing by it.
    std::printf("  %-16s %d recipients: mailing %8.2f s (%6.2f ms each), prebuilt rows %8.2f s (%6.2f ms each), ratio %.1f\n",
                qPrintable(parNom), kClients, tSerie, 1000 * tSerie / kClients, tFiles, 1000 * tFiles / kClients,
                tFiles > 0 ? tSerie / tFiles : 0.0);
    std::fflush(stdout);
    Buida(c);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is created, which picks its platform then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared outside the block below, so it outlives glob and the databases used there.
    const auto arrel = ArrelBench();
    {
        tZ72GLOBInstancia glob;
        glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
        glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
        glob->SetPrograma(QStringLiteral("QUORVA"));
        std::printf("Serial e-mail to %d customers against as many prebuilt queue rows (same run):\n", kClients);
        if (CreaEmpresa(*glob->ThreadPrincipal, false))
            Mesura(QStringLiteral("FirebirdEmbedded"), *glob->ThreadPrincipal);
        else
            std::fprintf(stderr, "Firebird company not created\n");
        const QString ip = IPServidorMariaDBBench(kPrefixMariaDB);
        if (!ip.isEmpty()) {
            // A second context with the main one's identity. Engine and server have to be set
            // before CreaEmpresa opens anything through it.
            auto c = std::make_unique<tZ72DadesDeThread>(glob->ThreadPrincipal->Identitat());
            c->Engine = te_MySql;
            c->IPServidor = ip;
            // Dropped before the run as well as after it, so databases left by an interrupted run
            // do not get in the way.
            EsborraBasesMariaDBBench(c->IPServidor, kPrefixMariaDB);
            if (CreaEmpresa(*c, true))
                Mesura(QStringLiteral("MariaDB"), *c);
            else
                std::fprintf(stderr, "MariaDB company not created\n");
            // The databases are closed before they are dropped; the common one closes last, after
            // the company has been deleted.
            c->TancaBDCorrespondencia();
            c->TancaBDEmpresa();
            c->EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2026"), QStringLiteral("0001"));
            c->TancaBDComu();
            EsborraBasesMariaDBBench(c->IPServidor, kPrefixMariaDB);
        }
        glob->ThreadPrincipal->TancaBDCorrespondencia();
        glob->ThreadPrincipal->TancaBDEmpresa();
    }
    benchmark::Shutdown();
    return 0;
}
