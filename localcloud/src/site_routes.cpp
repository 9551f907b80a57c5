#include "site_routes.h"

#include "http.h"

namespace localcloud {
namespace {

std::string page(const std::string &title, const std::string &body)
{
    return "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>" + title
        + " · CORVANTA AI</title><style>body{font-family:sans-serif;background:#E9EDF2;display:flex;"
          "justify-content:center;padding-top:80px}main{background:#fff;border-radius:18px;padding:36px;"
          "width:420px;text-align:center}h1{font-size:22px;color:#222831}p{color:#68707D}</style></head><body><main>"
        + body + "</main></body></html>";
}

} // namespace

void registerSiteRoutes(httplib::Server &server, Cloud &)
{
    server.Get("/site", [](const httplib::Request &, httplib::Response &res) {
        http::sendHtml(res, 200, page("CORVANTA AI", "<h1>CORVANTA AI</h1><p>로컬 클라우드에서 실행 중입니다.</p>"));
    });
    server.Get("/site/download", [](const httplib::Request &, httplib::Response &res) {
        http::sendHtml(res, 200,
                       page("다운로드", "<h1>CORVANTA AI 다운로드</h1><p>로컬 클라우드에는 설치 파일이 없습니다. "
                                        "빌드한 프로그램을 그대로 사용해주세요.</p>"));
    });
    // The confirmation link lands here; a failed link carries its error in the fragment.
    server.Get("/site/functions/v1/confirm-email", [](const httplib::Request &, httplib::Response &res) {
        http::sendHtml(res, 200,
                       page("이메일 인증",
                            "<h1 id=\"title\">이메일 인증이 완료되었습니다</h1><p id=\"text\">CORVANTA AI로 돌아가 "
                            "로그인해주세요.</p><script>if(location.hash.indexOf('error=')>=0){"
                            "document.getElementById('title').textContent='인증 링크가 만료되었습니다';"
                            "document.getElementById('text').textContent='앱에서 인증 메일을 다시 받아주세요.';}"
                            "</script>"));
    });
}

} // namespace localcloud
