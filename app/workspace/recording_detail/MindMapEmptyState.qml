import Corvanta.App

ResultEmptyState {
    objectName: "mindMapEmptyState"
    icon: "\ue97a"
    title: "마인드맵 결과가 없습니다."
    body: "마인드맵 이미지 또는 노드 데이터가 연결되면 확대해서 볼 수 있게 표시합니다."
}
