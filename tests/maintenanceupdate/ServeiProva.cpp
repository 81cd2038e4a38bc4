/*
 * Runs a small Python HTTP server as a child process and steers it through files in one folder.
 * The reply files and the web subfolder are read again on each request, so a test can change
 * answers while the server runs. Inicia must succeed before Configura, because the address written
 * there holds the port learned at start.
 */
#include "ServeiProva.h"

#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>

namespace {

// The last byte of a query is the starting key, and the key grows by the step after each
// character, modulo 256. With a step of 3, "424101" starts at key 1: 42 gives C, the key becomes
// 4, 41 gives E, and the key byte itself is appended. The query is logged before the reply is
// sent, so a client that has its answer can already find it in the log.
const char* kScript = R"PY(
import http.server, os, sys, urllib.parse
carpeta = sys.argv[1]
pas = int(sys.argv[2])

def descodifica(t):
    v = [int(t[i:i+2], 16) for i in range(0, len(t), 2)]
    clau = v[-1]
    r = ''
    for x in v[:-1]:
        r += chr(x ^ clau)
        clau = (clau + pas) % 256
    return r + chr(v[-1])

class H(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass
    def respon(self, dades, codi=200):
        self.send_response(codi)
        self.send_header('Content-Length', str(len(dades)))
        self.end_headers()
        self.wfile.write(dades)
    def do_GET(self):
        cami, _, consulta = self.path.partition('?')
        if cami in ('/z72/prg/php/z72testnuevarev.php', '/z72/prg/php/z72nommod.php'):
            with open(os.path.join(carpeta, 'consultes.txt'), 'a') as f:
                f.write(cami + ' ' + descodifica(consulta) + '\n')
            nom = 'revisio.txt' if 'nuevarev' in cami else 'modul.txt'
            with open(os.path.join(carpeta, nom), 'rb') as f:
                self.respon(f.read())
            return
        local = os.path.normpath(os.path.join(carpeta, 'web', cami.lstrip('/')))
        if not local.startswith(os.path.join(carpeta, 'web')) or not os.path.isfile(local):
            self.respon(b'no', 404)
            return
        with open(local, 'rb') as f:
            self.respon(f.read())

s = http.server.HTTPServer(('127.0.0.1', 0), H)
print(s.server_address[1], flush=True)
s.serve_forever()
)PY";

}  // namespace

tServeiProva::tServeiProva(const QString& parCarpeta) : fCarpeta(parCarpeta)
{
    QDir().mkpath(fCarpeta + QStringLiteral("/web"));
}

tServeiProva::~tServeiProva()
{
    // The script serves forever, so it has to be killed.
    if (fProces.state() != QProcess::NotRunning) {
        fProces.kill();
        fProces.waitForFinished(3000);
    }
}

bool tServeiProva::Inicia()
{
    QFile s(fCarpeta + QStringLiteral("/servei.py"));
    if (!s.open(QIODevice::WriteOnly))
        return false;
    s.write(kScript);
    s.close();
    // Both reply files must exist before the first query, since the script opens them without a
    // check.
    PosaResposta("#Q8#0#");
    fProces.start(QStringLiteral("python3"), {s.fileName(), fCarpeta, QString::number(kPasConsultaActualitzacio)});
    if (!fProces.waitForStarted(5000))
        return false;
    // The script binds port 0, letting the system pick a free one, and prints it. The wait is
    // about ten seconds at most; with no line the port reads as 0 and the start fails.
    for (int i = 0; i < 100 && !fProces.canReadLine(); ++i)
        fProces.waitForReadyRead(100);
    fPort = fProces.readLine().trimmed().toInt();
    return fPort > 0;
}

// Both files are rewritten each time, so leaving out the second argument puts the default module
// reply back.
void tServeiProva::PosaResposta(const QByteArray& parRevisio, const QByteArray& parModul)
{
    for (const auto& [nom, dades] : {std::pair{QStringLiteral("revisio.txt"), parRevisio}, {QStringLiteral("modul.txt"), parModul}}) {
        QFile f(fCarpeta + u'/' + nom);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(dades);
    }
}

void tServeiProva::PosaFitxer(const QString& parCami, const QByteArray& parContingut)
{
    const QString path = fCarpeta + QStringLiteral("/web") + parCami;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(parContingut);
}

QStringList tServeiProva::Consultes() const
{
    // The log appears with the first query; until then the list is empty.
    QFile f(fCarpeta + QStringLiteral("/consultes.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void tServeiProva::Configura(const QString& parArrel, const QString& parClauPublica) const
{
    QSettings ini(parArrel + QStringLiteral("/SERVICIOS.INI"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("actualizaciones/servicio"), Adreca());
    ini.setValue(QStringLiteral("actualizaciones/clave_publica"), parClauPublica);
    ini.sync();
}
