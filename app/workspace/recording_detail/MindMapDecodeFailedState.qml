import Corvanta.App

// The mind-map text did not decode into a picture.
ResultEmptyState {
    objectName: "mindMapDecodeFailedState"
    icon: "\ue97a"
    title: "마인드맵을 표시하지 못했습니다."
    body: "마인드맵 이미지 데이터를 다시 전송해주세요."
}
