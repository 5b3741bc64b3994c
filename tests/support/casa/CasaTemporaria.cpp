// Linked into every test program: before main() runs, the process gets a
// home and settings folders of its own under the temporary folder, so no
// test reads or writes the settings of the user who runs it. Removed when
// the program ends. The offscreen platform, whose own screen is 800 x 800,
// gets the 1366 x 768 screen the windows are made for.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class TCasaTemporaria {
public:
    TCasaTemporaria()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-teste-casa.XXXXXX";
        if (!mkdtemp(modelo.data())) {
            std::perror("korvane: pasta pessoal temporária");
            std::abort();
        }
        m_raiz = modelo;
        const std::pair<const char *, const char *> variaveis[] = {
            {"HOME", "casa"},
            {"XDG_CONFIG_HOME", "casa/.config"},
            {"XDG_DATA_HOME", "casa/.local/share"},
            {"XDG_STATE_HOME", "casa/.local/state"},
            {"XDG_CACHE_HOME", "casa/.cache"},
            {"XDG_RUNTIME_DIR", "execucao"},
        };
        for (const auto &[nome, pasta] : variaveis) {
            const std::filesystem::path p = m_raiz / pasta;
            std::filesystem::create_directories(p);
            ::chmod(p.c_str(), 0700);
            ::setenv(nome, p.c_str(), 1);
        }
        // Documents and the other user folders fall back to $HOME.
        ::unsetenv("XDG_DOCUMENTS_DIR");
        TelaOffscreen();
    }
    ~TCasaTemporaria()
    {
        std::error_code erro;
        std::filesystem::remove_all(m_raiz, erro);
    }

private:
    std::filesystem::path m_raiz;

    // Only the bare platform name is completed: a program that chose its
    // own screen keeps it.
    void TelaOffscreen() const
    {
        const char *plataforma = std::getenv("QT_QPA_PLATFORM");
        if (!plataforma || std::strcmp(plataforma, "offscreen") != 0)
            return;
        const std::filesystem::path config = m_raiz / "tela.json";
        std::ofstream f(config);
        f << R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,)"
             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        f.close();
        if (!f) {
            std::perror("korvane: tela offscreen");
            std::abort();
        }
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    }
};

const TCasaTemporaria Casa;

} // namespace
