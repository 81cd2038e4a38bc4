#pragma once
// A stand-in update service on 127.0.0.1 (Python's http.server): it answers the two query
// paths with the reply files of its folder, logs each query unscrambled, and serves the
// other paths as files of its folder.
#include <QProcess>
#include <QString>

class tServeiProva {
public:
    explicit tServeiProva(const QString& parCarpeta);
    ~tServeiProva();
    bool Inicia();
    QString Adreca() const { return QStringLiteral("http://127.0.0.1:%1").arg(fPort); }
    // The reply of the revision query and of the module query.
    void PosaResposta(const QByteArray& parRevisio, const QByteArray& parModul = "#Q8#10#INSTMD07.EXE#");
    // A file served at a path ("/z72/prg/revisiones/X.EXE").
    void PosaFitxer(const QString& parCami, const QByteArray& parContingut);
    // The queries received, unscrambled, one a line.
    QStringList Consultes() const;
    // Writes SERVICIOS.INI of an install root with this service and a public key.
    void Configura(const QString& parArrel, const QString& parClauPublica) const;

private:
    QString fCarpeta;
    QProcess fProces;
    int fPort = 0;
};
