#include "Z72.Help.Dades.h"

QString SubdirAjuda(const QString& parProgramaComple, const QString& parModul, const QString& parAnyRevisio)
{
    if (!parProgramaComple.isEmpty() || parModul == QLatin1String("DQ"))
        return QStringLiteral("C:\\TOVRANE\\");
    return QStringLiteral("C:\\TOVRANE\\NN") + parAnyRevisio + u'\\';
}

QString NomFitxerAjuda(const TDadesHelp& parDades)
{
    return parDades.Subdir + parDades.Programa2 + parDades.ProgramaComple + QStringLiteral("HELP01.CHM");
}

tZ72ModeHelp& ModePresentacioHelp()
{
    static tZ72ModeHelp m = tZ72ModeHelp_Normal;
    return m;
}

tZ72PosicioHelp& PosicioHelp()
{
    static tZ72PosicioHelp p;
    return p;
}

tZ72PosicioHelp& PosicioHelpContingut()
{
    static tZ72PosicioHelp p;
    return p;
}

QRect LimitsFinestraAjuda(bool parContingut, const tZ72Monitors& parMonitors)
{
    const int n = int(parMonitors.Geometria.size());
    if (n == 0)
        return QRect(0, 0, 661, 488);
    const int principal = qBound(0, parMonitors.Principal, n - 1);
    const QRect treball = parMonitors.AreaTreball.value(principal, parMonitors.Geometria.at(principal));
    const tZ72PosicioHelp& p = parContingut ? PosicioHelpContingut() : PosicioHelp();
    const bool guardada = p.W > 0 && p.H > 0;
    if (parContingut && !guardada) {
        const int desena = treball.width() / 10;
        return QRect(desena, treball.top(), desena * 8, treball.height());
    }
    if (guardada) {
        int m = p.M - 1;
        if (m < 0)
            m = qBound(0, parMonitors.FinestraPrincipal, n - 1);
        if (m >= n)
            m = n - 1;
        const QRect g = parMonitors.Geometria.at(m);
        const int left = g.left() + int(qint64(p.X) * g.width() / 9999);
        const int top = int(qint64(p.Y) * g.height() / 9999);
        const int w = int(qint64(p.W) * g.width() / 9999);
        const int h = int(qint64(p.H) * g.height() / 9999);
        return QRect(left, top, w, h);
    }
    return QRect(treball.left(), treball.top(), treball.width() / 2, treball.height());
}

tZ72PosicioHelp CalculaPosicioAjuda(const QRect& parFinestra, int parMonitor, const tZ72Monitors& parMonitors)
{
    tZ72PosicioHelp p;
    const QRect g = parMonitors.Geometria.value(parMonitor);
    if (g.width() <= 0 || g.height() <= 0)
        return p;
    p.M = parMonitor == parMonitors.FinestraPrincipal ? 0 : parMonitor + 1;
    p.X = int(qint64(parFinestra.left() - g.left()) * 9999 / g.width());
    p.W = int(qint64(parFinestra.width()) * 9999 / g.width());
    p.Y = int(qint64(parFinestra.top()) * 9999 / g.height());
    p.H = int(qint64(parFinestra.height()) * 9999 / g.height());
    return p;
}

QString TextPosicioAjuda(int parMonitorFinestraPrincipal)
{
    const auto limita = [](int v) { return QString::number(qBound(-999, v, 9999)); };
    const auto element = [](const QString& nom, const QString& valor) {
        return u'<' + nom + u'>' + valor + QStringLiteral("</") + nom + u'>';
    };
    const auto monitor = [&](int m) { return m == parMonitorFinestraPrincipal + 1 ? QStringLiteral("0") : limita(m); };
    const tZ72PosicioHelp& a = PosicioHelp();
    const tZ72PosicioHelp& g = PosicioHelpContingut();
    QString s = QStringLiteral("<cfg_z72help>") + element(QStringLiteral("version"), QStringLiteral("72.A"))
                + element(QStringLiteral("HelpT"), ModePresentacioHelp() == tZ72ModeHelp_Docked ? QStringLiteral("D") : QString())
                + element(QStringLiteral("HelpM"), monitor(a.M)) + element(QStringLiteral("HelpX"), limita(a.X))
                + element(QStringLiteral("HelpY"), limita(a.Y)) + element(QStringLiteral("HelpW"), limita(a.W))
                + element(QStringLiteral("HelpH"), limita(a.H)) + element(QStringLiteral("HelpMG"), monitor(g.M))
                + element(QStringLiteral("HelpXG"), limita(g.X)) + element(QStringLiteral("HelpYG"), limita(g.Y))
                + element(QStringLiteral("HelpWG"), limita(g.W)) + element(QStringLiteral("HelpHG"), limita(g.H))
                + QStringLiteral("</cfg_z72help>");
    return s;
}
