#pragma once
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A relay on a loopback port of its own to a server's port on this machine, standing in for the
// network between a workstation and its server. Talla() cuts every link open now on the
// workstation's side only: the workstation sees its connection lost while the server keeps the
// session, as after a network drop that the server has not noticed. Links opened later are
// relayed as usual. The server's side of a cut link closes when the server closes it.
class ReleTCP {
public:
    explicit ReleTCP(int parPortServidor);
    ~ReleTCP();
    ReleTCP(const ReleTCP&) = delete;
    ReleTCP& operator=(const ReleTCP&) = delete;

    // The relay's port on 127.0.0.1; 0 when it could not listen.
    int Port() const { return fPort; }
    // Cuts the links open now on the workstation's side (returns once they are closed).
    void Talla();
    // Links whose server side is still open, cut or not.
    int EnllacosAmbServidor();

private:
    struct Enllac {
        int client = -1;
        int servidor = -1;
    };
    void Bucle();
    void Desperta();

    int fPortServidor;
    int fPort = 0;
    int fEscolta = -1;
    int fTub[2] = {-1, -1};
    std::atomic<bool> fAtura{false};
    std::atomic<int> fTalls{0};
    std::atomic<int> fTallsFets{0};
    std::mutex fMutex;
    std::vector<Enllac> fEnllacos;
    std::thread fFil;
};

}  // namespace testsupport
